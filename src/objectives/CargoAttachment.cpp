#include "objectives/CargoAttachment.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SpringJoint.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Transform.h"

namespace sky {

void CargoAttachment::OnFrame() {
  if (!isCargoAttached_) return;
  Node* c = cargo.Get();
  Node* point = attachmentPoint.Get();
  if (!c || !point) return;
  const Quat want = point->GetTransform().Rotation();
  RigidBody* body = c->Get<RigidBody>();
  if (!body || !body->IsRegistered() || body->isKinematic) {
    c->GetTransform().SetRotation(want);
    return;
  }
  // A moving body is turned by its spin, not by setting its rotation: that is a teleport each frame, and a
  // crate teleported while it touches bare ground can be pushed through the terrain and lost under the island.
  Quat turn = want * glm::inverse(body->Rotation());
  if (turn.w < 0.0f) turn = -turn;
  const float angle = 2.0f * std::acos(std::min(turn.w, 1.0f));
  const Vec3 axis(turn.x, turn.y, turn.z);
  const float axisLength = glm::length(axis);
  body->SetAngularVelocity(axisLength > 1e-6f ? axis / axisLength * (angle / kTurnSeconds) : Vec3(0.0f));
}

void CargoAttachment::ToggleCargoAttachment() {
  if (isCargoAttached_) {
    DetachCargo();
  } else {
    AttachCargo();
  }
}

void CargoAttachment::AttachCargo() {
  Node* c = cargo.Get();
  Node* point = attachmentPoint.Get();
  if (!c || !point || isCargoAttached_) return;
  Node* holder = point->Parent();
  RigidBody* heliBody = holder ? holder->Get<RigidBody>() : nullptr;
  if (!heliBody) {
    // A joint without a connected body would pin the cargo to a point in the world instead.
    Log::Warn("{}: the sling point's parent has no rigid body; the cargo is not attached", GetNode().Path());
    return;
  }
  if (!c->Get<RigidBody>()) {
    Log::Warn("{}: the cargo {} has no rigid body; it is not attached", GetNode().Path(), c->Path());
    return;
  }
  SpringJoint* joint = c->Add<SpringJoint>();
  joint->connectedBody = Ref<RigidBody>(heliBody);
  joint->anchor = {0.0f, kLoadAnchorHeight, 0.0f};
  // The load hangs from the sling point, wherever the model puts it, not from the body's origin.
  joint->connectedAnchor = holder->GetTransform().InverseTransformPoint(point->GetTransform().Position());
  joint->spring = kSpring;
  joint->damper = kDamper;
  joint->minDistance = 0.0f;
  joint->maxDistance = 0.0f;
  joint->Refresh();
  isCargoAttached_ = true;
}

void CargoAttachment::DetachCargo() {
  Node* c = cargo.Get();
  if (!c || !isCargoAttached_) return;
  if (SpringJoint* joint = c->Get<SpringJoint>()) Destroy(*joint);
  isCargoAttached_ = false;
}

}  // namespace sky
