#include "platform/scene/EulerAngles.h"

#include <cmath>

namespace sky {

float WrapDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;  // fmod of a tiny negative can round up to 360
  return d;
}

Quat QuatFromEuler(Vec3 deg) {
  Vec3 r = glm::radians(deg);
  Quat yaw = glm::angleAxis(r.y, Vec3{0, 1, 0});
  Quat pitch = glm::angleAxis(r.x, Vec3{1, 0, 0});
  Quat roll = glm::angleAxis(r.z, Vec3{0, 0, 1});
  return yaw * pitch * roll;
}

Vec3 EulerFromQuat(Quat q) {
  // For R = Ry * Rx * Rz: m[row 1][col 2] = -sin(x), m02/m22 give yaw, m10/m11 give roll.
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto at = [&](int row, int col) { return m[col][row]; };
  float sx = -at(1, 2);
  sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
  float x = std::asin(sx), y, z;
  if (std::fabs(sx) < 0.9999995f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // Looking straight up or down: roll and yaw share one axis; put it all into yaw.
    z = 0;
    y = std::atan2(-at(2, 0), at(0, 0));
  }
  return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  float len = glm::length(forward);
  if (len < 1e-9f) return Quat{1, 0, 0, 0};
  Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Forward is parallel to up: any right axis will do; pick one that keeps the result stable.
    r = glm::cross(std::fabs(f.z) < 0.9f ? Vec3{0, 0, 1} : Vec3{1, 0, 0}, f);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace sky
