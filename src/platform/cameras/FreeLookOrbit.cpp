#include "platform/cameras/FreeLookOrbit.h"

#include <algorithm>
#include <cmath>

namespace sky {

glm::vec3 FreeLookOrbit::Offset(float angleDegrees, float height01) const {
  const float y = std::clamp(height01, 0.0f, 1.0f);
  const OrbitRing& lo = y < 0.5f ? bottom : middle;
  const OrbitRing& hi = y < 0.5f ? middle : top;
  const float t = y < 0.5f ? y * 2.0f : (y - 0.5f) * 2.0f;
  const float height = lo.height + (hi.height - lo.height) * t;
  const float radius = lo.radius + (hi.radius - lo.radius) * t;
  const float a = glm::radians(angleDegrees);
  // Behind the target is −Z; a yaw of a turns +Z into (sin a, 0, cos a), so "behind" turns the same way.
  return {-std::sin(a) * radius, height, -std::cos(a) * radius};
}

}  // namespace sky
