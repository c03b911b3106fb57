#include "heli/FollowPlayer.h"

#include "platform/cameras/CameraMath.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/Transform.h"

namespace sky {

void FollowPlayer::OnLateFrame() {
  Node* target = playerTransform.Get();
  if (!target) return;
  Transform& t = GetTransform();
  // FollowStep keeps the rotation when the offset is zero (no direction to look along).
  const CameraPose pose = FollowStep(t.Rotation(), target->GetTransform().Position(), offset,
                                     rotationSpeed * GetEngine().GetTime().DeltaTime());
  t.SetPosition(pose.position);
  t.SetRotation(pose.rotation);
}

}  // namespace sky
