// Holds this node's RigidBody fixed to `connectedBody` (or to the world) in the pose they have when it is
// enabled.
#pragma once

#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace sky {

class FixedJoint : public Component {
 public:
  Ref<RigidBody> connectedBody;  // = none: fixed to the world

  static void Reflect(auto& r) { r.Field("connectedBody", &FixedJoint::connectedBody); }

  void OnEnabled();
  void OnDisabled();
  bool IsRegistered() const { return id_.Valid(); }

 private:
  friend class PhysicsSystem;
  PhysicsWorld* world_ = nullptr;
  JointId id_;
};

}  // namespace sky
