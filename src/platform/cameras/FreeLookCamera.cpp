/*
 * Turns the two axis values into a place on the orbit round the follow target, and a forced world
 * position back into axis values. The axis values are the lasting state, so a forced position off
 * the orbit is not kept.
 */
#include "platform/cameras/FreeLookCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Node.h"
#include "platform/scene/Transform.h"

namespace sky {

CameraPose FreeLookCamera::UpdatePose() {
  Node* target = follow.Get();
  if (!target) return FinishPose(GetTransform().Position());
  // Runs before Offset reads the axes, so a position forced earlier shows in the first frame with
  // a target.
  if (forcedPosition_) ApplyForcedPosition(*forcedPosition_, target->GetTransform().Position());
  const Vec3 position = target->GetTransform().Position() + orbit.Offset(xAxis.value, yAxis.value);
  if (!lookAt.Get()) {
    // An orbit camera without its own look-at target looks at what it orbits.
    CameraPose pose = FinishPose(position);
    const Vec3 look = target->GetTransform().Position() - position;
    if (glm::length(look) > 1e-6f) {
      pose.rotation = CameraLookRotation(look);
      // FinishPose has already put the old rotation on the node; this keeps node and pose equal.
      GetTransform().SetRotation(pose.rotation);
    }
    return pose;
  }
  return FinishPose(position);
}

void FreeLookCamera::ForcePosition(Vec3 world) {
  Node* target = follow.Get();
  if (!target) {
    GetTransform().SetPosition(world);
    forcedPosition_ = world;
    return;
  }
  ApplyForcedPosition(world, target->GetTransform().Position());
}

float FreeLookCamera::TargetHeadingDegrees() const {
  Node* target = follow.Get();
  if (!target) return 0.0f;
  const Vec3 f = target->GetTransform().Forward();
  if (std::abs(f.x) < 1e-6f && std::abs(f.z) < 1e-6f) return 0.0f;
  return glm::degrees(std::atan2(f.x, f.z));
}

void FreeLookCamera::ApplyForcedPosition(Vec3 world, Vec3 targetPosition) {
  forcedPosition_.reset();
  const Vec3 d = world - targetPosition;
  // Inverse of Offset: d = (−5, y, 0) gives atan2(5, 0) = 90 degrees. Straight above or below the
  // target there is no angle, so the axis stays as it is.
  if (std::abs(d.x) > 1e-6f || std::abs(d.z) > 1e-6f) xAxis.Set(glm::degrees(std::atan2(-d.x, -d.z)));
  // Height: invert the piecewise-linear ring blend (bottom → middle is 0..0.5, middle → top is 0.5..1).
  auto fraction = [](float h, float lo, float hi) {
    return std::abs(hi - lo) > 1e-6f ? std::clamp((h - lo) / (hi - lo), 0.0f, 1.0f) : 0.0f;
  };
  // With the default rings, a height of 5.5 gives 0.5 + 0.5 × (5.5 − 3) / (8 − 3) = 0.75.
  if (d.y <= orbit.middle.height) {
    yAxis.Set(0.5f * fraction(d.y, orbit.bottom.height, orbit.middle.height));
  } else {
    yAxis.Set(0.5f + 0.5f * fraction(d.y, orbit.middle.height, orbit.top.height));
  }
}

}  // namespace sky
