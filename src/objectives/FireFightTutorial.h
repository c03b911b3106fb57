// The fire-fighting tutorial panel: the show pass only; hiding it changes nothing.
// Shown by checkpoints, the HUD or TutorialManager; see TutorialPanel.
#pragma once

#include "objectives/TutorialPanel.h"

namespace sky {

class FireFightTutorial : public TutorialPanel {
 public:
  static void Reflect(auto& r) { ReflectLists(r); }

 protected:
  bool ActsWhenHidden() const override { return false; }
};

}  // namespace sky
