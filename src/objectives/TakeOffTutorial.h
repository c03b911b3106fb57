// The take-off tutorial panel: the shared show and hide passes.
// Shown by checkpoints, the HUD or TutorialManager; see TutorialPanel.
#pragma once

#include "objectives/TutorialPanel.h"

namespace sky {

class TakeOffTutorial : public TutorialPanel {
 public:
  static void Reflect(auto& r) { ReflectLists(r); }
};

}  // namespace sky
