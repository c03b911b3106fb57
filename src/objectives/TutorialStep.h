// A tutorial panel's way on to the next one, wired in the level: while the panel is shown and `toggle` (a HUD
// switch, e.g. the engine's) stands at `whenOn`, it shows `next` and hides its own panel. It reads the toggle's
// state rather than waiting for a change, so a switch made by a tap, a key, or before the panel came up all count.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Toggle.h"

namespace sky {

class TutorialStep final : public Component {
 public:
  Ref<Toggle> toggle;  // = none: the switch watched, e.g. {"path": "HUD/GamePlay/Engine"}
  bool whenOn = true;  // = true: the switch's state that moves the lesson on
  Ref<Node> next;      // = none: the panel shown then; none: the panel just goes

  static void Reflect(auto& r) {
    r.Field("toggle", &TutorialStep::toggle);
    r.Field("whenOn", &TutorialStep::whenOn);
    r.Field("next", &TutorialStep::next);
  }

  void OnFirstActivated();  // warns of a step with no switch, which would never move on
  void OnFrame();
};

}  // namespace sky
