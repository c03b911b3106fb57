// Stands in for the HUD's objective screens until the HUD is built: the tutorial overlay, the fire-fight
// hint and the progress bar that fill areas and chases fill (by the mission's step once a second while
// filling) and that completes the level at 100, once. Each frame; reached through `instance`.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"

namespace sky {

class ObjectiveHudStandIn : public Component {
 public:
  static constexpr float kFull = 100.0f;
  static inline Ref<ObjectiveHudStandIn> instance;

  Ref<Node> tutorial_UI;        // tutorial overlay
  Ref<Node> fireFightUI;        // fire-fighting hint
  Ref<Node> progressUI;         // panel of the progress bar
  bool progressBool = false;    // the bar is filling
  float incrementAmount = 0.1f; // = 0.1 per full second of filling; the mission's step when it has one
  float progress = 0.0f;        // the bar's value, 0..100
  bool isCompleted = false;     // the full bar has completed the level

  static void Reflect(auto& r) {
    r.Field("tutorial_UI", &ObjectiveHudStandIn::tutorial_UI);
    r.Field("fireFightUI", &ObjectiveHudStandIn::fireFightUI);
    r.Field("progressUI", &ObjectiveHudStandIn::progressUI);
    r.Field("progressBool", &ObjectiveHudStandIn::progressBool);
    r.Field("incrementAmount", &ObjectiveHudStandIn::incrementAmount);
    r.Field("progress", &ObjectiveHudStandIn::progress);
    r.Field("isCompleted", &ObjectiveHudStandIn::isCompleted);
  }

  void OnWake();
  void OnFirstActivated();
  void OnFrame();

 private:
  float elapsed_ = 0.0f;
};

}  // namespace sky
