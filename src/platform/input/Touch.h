// One touch as game code sees it in a frame (the mouse counts as a touch while its left button is held).
// Made by InputState::Sample at the start of each frame; read through InputState::Touches.
#pragma once

#include <glm/vec2.hpp>

namespace sky {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;               // lowest free number when the touch began; kept until it ends
  glm::vec2 position{0, 0};       // screen pixels, origin bottom-left
  glm::vec2 deltaPosition{0, 0};  // movement since the previous frame
  glm::vec2 pressPosition{0, 0};  // where it began
  TouchPhase phase = TouchPhase::Began;
  bool fromMouse = false;
};

}  // namespace sky
