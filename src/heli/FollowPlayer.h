// A simple chase camera: late in each frame it stands at the target's position plus a world-axis offset
// and turns towards looking at the target at a set rate. Put on a camera object of the level.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

namespace sky {


class FollowPlayer : public Component {
 public:
  Ref<Node> playerTransform;          // = none; what to follow (nothing happens without it)
  Vec3 offset{0.0f, 5.0f, -10.0f};    // = (0, 5, −10) metres, world axes
  float rotationSpeed = 5.0f;         // = 5; fraction of the remaining turn per second

  static void Reflect(auto& r) {
    r.Field("playerTransform", &FollowPlayer::playerTransform);
    r.Field("offset", &FollowPlayer::offset);
    r.Field("rotationSpeed", &FollowPlayer::rotationSpeed).Min(0);
  }

  void OnLateFrame();
};

}  // namespace sky
