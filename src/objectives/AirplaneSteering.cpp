#include "objectives/AirplaneSteering.h"

#include <algorithm>
#include <cmath>

#include "platform/cameras/CameraMath.h"

namespace sky {

AirplanePose SteerTowards(const AirplanePose& pose, glm::vec3 target, const AirplaneSteeringParams& params,
                          float dt) {
  const glm::vec3 d = target - pose.position;
  const float distance = glm::length(d);
  if (!(distance > params.desiredDistance)) return pose;

  AirplanePose out;
  out.position = pose.position + d / distance * params.speed * dt;

  // Level flight facing the target; a target straight above or below gives atan2(0, 0) = yaw 0.
  const float yaw = std::atan2(d.x, d.z);
  const glm::quat aim = glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f));
  const glm::quat turned = SlerpClamped(pose.rotation, aim, dt * params.turnSpeed);

  const float angle = AngleBetween(turned, aim);
  const float bank = std::clamp(angle, 0.0f, params.maxRollAngle);
  const glm::vec3 f = turned * glm::vec3(0.0f, 0.0f, 1.0f);
  // sign is +1 when the target lies to the right of the nose.
  const float sign = d.x * f.z - d.z * f.x >= 0.0f ? 1.0f : -1.0f;
  // About the aircraft's own forward axis, into the turn: a positive angle about +Z lifts the right wing, so a
  // right turn takes the negative angle and drops the right wing.
  out.rotation = glm::normalize(turned * glm::angleAxis(glm::radians(-bank * sign), glm::vec3(0.0f, 0.0f, 1.0f)));
  return out;
}

}  // namespace sky
