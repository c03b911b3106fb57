// An on-screen stick placed in a scene: while enabled it puts a TouchStick into the input system's touch
// controls and keeps its place and axis names in step with these fields each frame. Pointer routing drives it;
// the renderer draws it from TouchControlLayer::Shapes().
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace sky {

class TouchStick;

class TouchStickControl : public Component {
 public:
  Vec2 anchor{0, 0};            // = (0, 0); screen point it hangs from, in fractions of the screen (bottom-left origin)
  Vec2 offset{0.25f, 0.25f};    // = (0.25, 0.25); centre from the anchor, in screen heights
  float radius = 0.13f;         // = 0.13; knob travel for full deflection, in screen heights
  float deadZone = 0.15f;       // = 0.15; fraction of the travel that reads 0, 0..0.95
  float touchRadius = 1.6f;     // = 1.6; area that takes a press, in radii
  bool recentre = true;         // = true; knob springs back on release
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  std::string verticalNegativeAxis;  // = ""; when set, a pull down feeds this axis instead of negative vertical

  static void Reflect(auto& r) {
    r.Field("anchor", &TouchStickControl::anchor);
    r.Field("offset", &TouchStickControl::offset);
    r.Field("radius", &TouchStickControl::radius).Min(0.001);
    r.Field("deadZone", &TouchStickControl::deadZone).Range(0, 0.95);
    r.Field("touchRadius", &TouchStickControl::touchRadius).Min(1);
    r.Field("recentre", &TouchStickControl::recentre);
    r.Field("horizontalAxis", &TouchStickControl::horizontalAxis);
    r.Field("verticalAxis", &TouchStickControl::verticalAxis);
    r.Field("verticalNegativeAxis", &TouchStickControl::verticalNegativeAxis);
  }

  void OnEnabled();
  void OnDisabled();
  void OnFrame();

  // The live stick (knob, value, held) while enabled; null otherwise.
  const TouchStick* Stick() const;
  std::uint64_t ControlId() const { return id_; }

 private:
  void Configure(TouchStick& stick) const;
  std::uint64_t id_ = 0;
};

}  // namespace sky
