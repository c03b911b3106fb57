/*
 * Keeps one manager as the live instance and lets each operation activate the node of its panel; a
 * panel reference that resolves to nothing is skipped.
 */
#include "objectives/TutorialManager.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"

namespace sky {
namespace {

void ShowPanel(const Ref<Node>& panel) {
  if (Node* n = panel.Get()) n->SetActive(true);
}

}  // namespace

void TutorialManager::OnWake() {
  if (TutorialManager* live = instance.Get(); live && live != this) {
    // The whole node goes, with its other components, and `instance` keeps pointing at the earlier
    // manager.
    Destroy(GetNode());
    return;
  }
  GetEngine().SetInstance(instance, this);
}

void TutorialManager::SpeedTutorial() { ShowPanel(speedTutorial); }
void TutorialManager::TakeOffTutorial() { ShowPanel(takeOffTutorial); }
void TutorialManager::FireFightTutorial() { ShowPanel(fireFightTutorial); }
void TutorialManager::SpeedDownTutorial() { ShowPanel(speedDownTutorial); }
void TutorialManager::LandingGearDownTutorial() { ShowPanel(landingGearDownTutorial); }

}  // namespace sky
