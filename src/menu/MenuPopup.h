// A pop-up of the menu (not enough cash, gold or fuel; rate; exit): Show activates it with a short pop of its
// window, Hide deactivates it. Bound to the not-enough action lists and the pop-ups' buttons.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"

namespace sky {

class MenuPopup final : public Component {
 public:
  static constexpr float kPopTime = 0.25f;  // s the window takes to grow to full size

  Ref<Node> window;  // the part that pops (the dark backdrop stays still)

  static void Reflect(auto& r) {
    r.Field("window", &MenuPopup::window);
    r.Op("Show", &MenuPopup::Show);
    r.Op("Hide", &MenuPopup::Hide);
  }

  void Show();
  void Hide() { GetNode().SetActive(false); }
};

}  // namespace sky
