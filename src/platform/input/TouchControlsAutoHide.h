// Shows the on-screen flight controls to touch and mouse players only: a key, a gamepad button or a gamepad
// stick pushed hides `controls`; the next touch or click shows them again. Put it on a node that stays
// active (the controls' parent), not on the controls themselves.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"

namespace sky {


class TouchControlsAutoHide : public Component {
 public:
  Ref<Node> controls;  // the node holding the sticks, buttons and their view

  static void Reflect(auto& r) { r.Field("controls", &TouchControlsAutoHide::controls); }

  void OnFrame();
};

}  // namespace sky
