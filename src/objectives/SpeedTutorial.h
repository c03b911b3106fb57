// The speed tutorial panel: the shared show and hide passes.
// Shown by checkpoints, the HUD or TutorialManager; see TutorialPanel.
#pragma once

#include "objectives/TutorialPanel.h"

namespace sky {

class SpeedTutorial : public TutorialPanel {
 public:
  bool isSpeedDown = false;  // kept for content; not read here
  static void Reflect(auto& r) {
    ReflectLists(r);
    r.Field("isSpeedDown", &SpeedTutorial::isSpeedDown);
  }
};

}  // namespace sky
