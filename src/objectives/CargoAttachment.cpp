#include "objectives/CargoAttachment.h"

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
  if (c && point) c->GetTransform().SetRotation(point->GetTransform().Rotation());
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
