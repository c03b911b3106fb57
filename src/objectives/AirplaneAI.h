// A traffic aircraft that flies after a target transform without physics: each frame it closes in at a
// fixed speed until it is within `desiredDistance`, turning towards the target and banking into the turn
// (rule in AirplaneSteering). Levels place it and set its target.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"

namespace sky {


class AirplaneAI : public Component {
 public:
  Ref<Node> target;              // = none; without one the aircraft stands still
  float speed = 5.0f;            // = 5 metres per second
  float turnSpeed = 5.0f;        // = 5, fraction of the remaining turn per second
  float desiredDistance = 10.0f; // = 10 metres; it stops closing in at this distance
  float maxRollAngle = 45.0f;    // = 45 degrees; the largest bank added in one frame

  static void Reflect(auto& r) {
    r.Field("target", &AirplaneAI::target);
    r.Field("speed", &AirplaneAI::speed);
    r.Field("turnSpeed", &AirplaneAI::turnSpeed).Min(0);
    r.Field("desiredDistance", &AirplaneAI::desiredDistance).Min(0);
    r.Field("maxRollAngle", &AirplaneAI::maxRollAngle).Range(0, 180);
  }

  void OnFrame();
};

}  // namespace sky
