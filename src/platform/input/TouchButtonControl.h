// An on-screen button placed in a scene ("throttle", "deThrottle"): while enabled it puts a TouchButton into
// the input system's touch controls and keeps its place and names in step with these fields each frame.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace sky {

class TouchButton;

class TouchButtonControl : public Component {
 public:
  Vec2 anchor{1, 0};           // = (1, 0); screen point it hangs from, in fractions of the screen (bottom-left origin)
  Vec2 offset{-0.55f, 0.36f};  // = (-0.55, 0.36); centre from the anchor, in screen heights
  Vec2 size{0.14f, 0.14f};     // = (0.14, 0.14); in screen heights
  std::string axis;            // = ""; reads 1 while held
  std::string button;          // = ""; held while pressed

  static void Reflect(auto& r) {
    r.Field("anchor", &TouchButtonControl::anchor);
    r.Field("offset", &TouchButtonControl::offset);
    r.Field("size", &TouchButtonControl::size);
    r.Field("axis", &TouchButtonControl::axis);
    r.Field("button", &TouchButtonControl::button);
  }

  void OnEnabled();
  void OnDisabled();
  void OnFrame();

  const TouchButton* Button() const;  // the live button while enabled; null otherwise
  std::uint64_t ControlId() const { return id_; }

 private:
  void Configure(TouchButton& button) const;
  std::uint64_t id_ = 0;
};

}  // namespace sky
