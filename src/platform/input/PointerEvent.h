// What a pointer hook receives: one pointer's position, movement and press point, in screen pixels with the
// origin at the bottom-left. Made by PointerRouter for widgets and touch controls; the core forward-declares it.
#pragma once

#include <glm/vec2.hpp>

namespace sky {

struct PointerEvent {
  int pointerId = 0;          // the touch's finger id; the mouse is one touch like any other
  glm::vec2 position{0, 0};   // where the pointer is now
  glm::vec2 delta{0, 0};      // movement since the pointer's previous frame
  glm::vec2 pressPosition{0, 0};  // where this press went down
  int button = 0;             // 0 for touches and the left mouse button
};

}  // namespace sky
