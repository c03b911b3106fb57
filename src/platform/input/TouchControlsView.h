// Shows the on-screen touch controls: while enabled it paints the input system's sticks and buttons into the
// render system's overlay on every drawn frame, with the sprites named here (content/sprites/<name>.png).
// Put it on the HUD's node next to the TouchStickControl/TouchButtonControl nodes.
#pragma once

#include <memory>
#include <string>

#include "platform/scene/Component.h"

namespace sky {
namespace render {
class Texture;
}

class TouchControlsView : public Component {
 public:
  std::string stickBase = "joystick_base";       // the stick's travel ring
  std::string stickKnob = "joystick_knob";
  std::string throttleIcon = "throttle_up";      // the button feeding "throttle"
  std::string deThrottleIcon = "throttle_down";  // the button feeding "deThrottle"
  std::string fireIcon = "tree_blast";           // the button holding "Fire1" (the tree blast)
  float idleOpacity = 0.45f;                     // = 0.45; 0..1
  float heldOpacity = 0.85f;                     // = 0.85; 0..1, while a finger holds the control

  static void Reflect(auto& r) {
    r.Field("stickBase", &TouchControlsView::stickBase);
    r.Field("stickKnob", &TouchControlsView::stickKnob);
    r.Field("throttleIcon", &TouchControlsView::throttleIcon);
    r.Field("deThrottleIcon", &TouchControlsView::deThrottleIcon);
    r.Field("fireIcon", &TouchControlsView::fireIcon);
    r.Field("idleOpacity", &TouchControlsView::idleOpacity).Range(0, 1);
    r.Field("heldOpacity", &TouchControlsView::heldOpacity).Range(0, 1);
  }

  TouchControlsView();
  ~TouchControlsView() override;

  void OnWake();
  void OnEnabled();
  void OnDisabled();

 private:
  std::unique_ptr<render::Texture> Load(const std::string& name) const;

  std::unique_ptr<render::Texture> base_, knob_, up_, down_, fire_;
  int painter_ = 0;
};

}  // namespace sky
