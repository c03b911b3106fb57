/*
 * Builds look rotations and eases between poses. BlendPoses and FollowStep both turn through
 * SlerpClamped, which takes the shorter way and returns a unit quaternion.
 */
#include "platform/cameras/CameraMath.h"

#include <algorithm>
#include <cmath>

namespace sky {

Quat CameraLookRotation(Vec3 forward, Vec3 up) {
  const float len = glm::length(forward);
  // Written as a negation so that a NaN length also gives the identity.
  if (!(len > 1e-6f)) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
  const Vec3 f = forward / len;
  Vec3 right = glm::cross(up, f);
  if (glm::length(right) < 1e-6f) {
    // Looking straight along `up`: any axis across the view will do.
    const Vec3 across = std::abs(f.z) < 0.9f ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
    right = glm::cross(across, f);
  }
  right = glm::normalize(right);
  // This cross order keeps the basis right-handed, which quat_cast needs to yield a rotation.
  const Vec3 u = glm::cross(f, right);
  glm::mat3 basis(right, u, f);  // columns: +X, +Y, +Z
  return glm::normalize(glm::quat_cast(basis));
}

float AngleBetween(Quat a, Quat b) {
  // q and -q are the same rotation, hence abs. The dot is the cosine of half the angle: 0.7071
  // gives 45, doubled to 90 degrees.
  const float d = std::abs(glm::dot(a, b));
  if (d > 0.999999f) return 0.0f;
  return glm::degrees(std::acos(std::min(d, 1.0f)) * 2.0f);
}

Quat SlerpClamped(Quat from, Quat to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  if (glm::dot(from, to) < 0.0f) to = -to;
  return glm::normalize(glm::slerp(from, to, t));
}

CameraPose BlendPoses(const CameraPose& from, const CameraPose& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Smoothstep: 0.25 becomes 0.15625, while 0, 0.5 and 1 stay put.
  const float s = t * t * (3.0f - 2.0f * t);
  CameraPose out;
  out.position = from.position + (to.position - from.position) * s;
  out.rotation = SlerpClamped(from.rotation, to.rotation, s);
  out.fieldOfView = from.fieldOfView + (to.fieldOfView - from.fieldOfView) * s;
  return out;
}

// The field of view is left at the CameraPose default.
CameraPose FollowStep(Quat current, Vec3 target, Vec3 offset, float fraction) {
  CameraPose out;
  out.position = target + offset;
  const Vec3 look = target - out.position;
  out.rotation = glm::length(look) > 1e-6f ? SlerpClamped(current, CameraLookRotation(look), fraction) : current;
  return out;
}

}  // namespace sky
