/*
 * Tests a point against the button's centred rectangle, counting the edges as inside.
 */
#include "platform/input/TouchButton.h"

#include <cmath>

namespace sky {

bool TouchButton::Contains(glm::vec2 position) const {
  return std::fabs(position.x - centre.x) <= size.x * 0.5f && std::fabs(position.y - centre.y) <= size.y * 0.5f;
}

}  // namespace sky
