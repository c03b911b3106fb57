// The landing-gear tutorial panel: the shared show and hide passes.
// Shown by checkpoints, the HUD or TutorialManager; see TutorialPanel.
#pragma once

#include "objectives/TutorialPanel.h"

namespace sky {

class LandingGearTutorial : public TutorialPanel {
 public:
  bool isGearDown = false;  // kept for content; not read here
  static void Reflect(auto& r) {
    ReflectLists(r);
    r.Field("isGearDown", &LandingGearTutorial::isGearDown);
  }
};

}  // namespace sky
