// An on-screen stick: a knob the finger pulls within a circle, read as two axes in -1..1 with a round dead
// zone, springing back to the centre on release. Plain maths; TouchControlLayer routes pointers to it and
// writes its values onto the named axes.
#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace sky {

class TouchStick {
 public:
  glm::vec2 centre{0, 0};    // screen pixels, origin bottom-left
  float radius = 80.0f;      // pixels of knob travel for full deflection; > 0
  float deadZone = 0.15f;    // fraction of the radius that reads 0 (0..0.95)
  float touchRadius = 1.6f;  // the area that takes a press, in radii around the centre
  bool recentre = true;      // knob returns to the centre on release; false keeps the last deflection
  std::string horizontalAxis = "Horizontal";  // gets x; empty: none
  std::string verticalAxis = "Vertical";      // gets y (only its positive half when verticalNegativeAxis is set)
  std::string verticalNegativeAxis;           // when set, gets -y for a pull down, so one stick drives two axes

  bool Contains(glm::vec2 position) const;
  void Press(glm::vec2 position);  // the knob jumps under the finger
  void DragTo(glm::vec2 position);
  void Release();

  bool Held() const { return held_; }
  glm::vec2 KnobPosition() const { return centre + knob_ * radius; }  // where to draw the knob
  glm::vec2 Deflection() const { return knob_; }  // raw, length <= 1
  glm::vec2 Value() const;  // with the dead zone; length <= 1

  float HorizontalValue() const { return Value().x; }
  float VerticalValue() const;
  float VerticalNegativeValue() const;

 private:
  glm::vec2 knob_{0, 0};  // offset from the centre in radii
  bool held_ = false;
};

}  // namespace sky
