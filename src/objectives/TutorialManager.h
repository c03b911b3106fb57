// The level's tutorial panels and the operations that show them, bound in the scene (take-off and landing
// events, HUD buttons). One live manager: a second one that wakes removes its own node.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"

namespace sky {


class TutorialManager : public Component {
 public:
  static inline Ref<TutorialManager> instance;  // the live manager

  std::vector<Ref<Node>> tutorials;      // every panel of the level; not read by the operations
  Ref<Node> speedTutorial;
  Ref<Node> takeOffTutorial;
  Ref<Node> landingGearTutorial;         // no operation of its own
  Ref<Node> fireFightTutorial;
  Ref<Node> speedDownTutorial;
  Ref<Node> landingGearDownTutorial;

  static void Reflect(auto& r) {
    r.Field("tutorials", &TutorialManager::tutorials);
    r.Field("speedTutorial", &TutorialManager::speedTutorial);
    r.Field("takeOffTutorial", &TutorialManager::takeOffTutorial);
    r.Field("landingGearTutorial", &TutorialManager::landingGearTutorial);
    r.Field("fireFightTutorial", &TutorialManager::fireFightTutorial);
    r.Field("speedDownTutorial", &TutorialManager::speedDownTutorial);
    r.Field("landingGearDownTutorial", &TutorialManager::landingGearDownTutorial);
    r.Op("SpeedTutorial", &TutorialManager::SpeedTutorial);
    r.Op("TakeOffTutorial", &TutorialManager::TakeOffTutorial);
    r.Op("FireFightTutorial", &TutorialManager::FireFightTutorial);
    r.Op("SpeedDownTutorial", &TutorialManager::SpeedDownTutorial);
    r.Op("LandingGearDownTutorial", &TutorialManager::LandingGearDownTutorial);
    r.Op("TutorialEnds", &TutorialManager::TutorialEnds);
  }

  void OnWake();

  void SpeedTutorial();
  void TakeOffTutorial();
  void FireFightTutorial();
  void SpeedDownTutorial();
  void LandingGearDownTutorial();
  void TutorialEnds() {}
};

}  // namespace sky
