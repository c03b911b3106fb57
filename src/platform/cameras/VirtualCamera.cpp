/*
 * Registers the camera while it is enabled and works out its pose each late frame. UpdatePose
 * chooses the position, and FinishPose chooses the rotation, moves the node and returns the pose
 * that OnLateFrame stores for CurrentPose.
 */
#include "platform/cameras/VirtualCamera.h"

#include "platform/cameras/CameraRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/Transform.h"

namespace sky {

void VirtualCamera::SetFollow(Node* target) { follow = Ref<Node>(target); }
void VirtualCamera::SetLookAt(Node* target) { lookAt = Ref<Node>(target); }

void VirtualCamera::OnWake() {
  // The registry is made at wake: a camera first enabled from a trigger hook would otherwise make it while
  // the engine walks its systems.
  GetEngine().System<CameraRegistry>();
}

void VirtualCamera::OnEnabled() { activationSerial_ = GetEngine().System<CameraRegistry>().Add(*this); }

void VirtualCamera::OnDisabled() { GetEngine().System<CameraRegistry>().Remove(*this); }

CameraPose VirtualCamera::CurrentPose() const {
  if (pose_) return *pose_;
  return {GetTransform().Position(), GetTransform().Rotation(), fieldOfView};
}

CameraPose VirtualCamera::UpdatePose() {
  Vec3 position = GetTransform().Position();
  // A target that has gone reads as null, so the camera stays where its node last stood.
  if (Node* target = follow.Get()) position = target->GetTransform().Position() + followOffset;
  return FinishPose(position);
}

CameraPose VirtualCamera::FinishPose(Vec3 position) {
  Transform& t = GetTransform();
  Quat rotation = t.Rotation();
  Node* target = lookAt.Get();
  if (target) {
    const Vec3 look = target->GetTransform().Position() - position;
    // Target and camera at one spot give no direction to look in, so the old rotation is kept.
    if (glm::length(look) > 1e-6f) rotation = CameraLookRotation(look);
  }
  t.SetPosition(position);
  t.SetRotation(rotation);
  return {position, rotation, fieldOfView};
}

}  // namespace sky
