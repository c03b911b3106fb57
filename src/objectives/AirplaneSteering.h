// The steering rule of traffic aircraft: close in on a target at a fixed speed, turn smoothly towards it
// and bank into the turn. Pure maths behind the AirplaneAI component's per-frame step.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sky {

struct AirplaneSteeringParams {
  float speed = 5.0f;             // metres per second
  float turnSpeed = 5.0f;         // fraction of the remaining turn per second
  float desiredDistance = 10.0f;  // metres; no closing in (and no turning) at or inside it
  float maxRollAngle = 45.0f;     // degrees; the largest bank added in one frame
};

struct AirplanePose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// One frame of flight towards `target`. Returns the pose unchanged when the aircraft is within the
// desired distance (it holds position and attitude).
AirplanePose SteerTowards(const AirplanePose& pose, glm::vec3 target, const AirplaneSteeringParams& params,
                          float dt);

}  // namespace sky
