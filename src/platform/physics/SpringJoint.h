// A spring with a damper between this node's RigidBody and `connectedBody` (or a world point), slack while the
// anchors are between `minDistance` and `maxDistance`. Anchors are in each body's frame; with no connected
// body, `connectedAnchor` is a world position.
#pragma once

#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace sky {

class SpringJoint : public Component {
 public:
  Ref<RigidBody> connectedBody;  // = none: anchored to the world
  Vec3 anchor{0.0f};             // in this body's frame
  Vec3 connectedAnchor{0.0f};    // in the connected body's frame, or world
  float spring = 10.0f;          // = 10, N/m
  float damper = 0.2f;           // = 0.2, N/(m/s)
  float minDistance = 0.0f;      // = 0, metres
  float maxDistance = 0.0f;      // = 0, metres

  static void Reflect(auto& r) {
    r.Field("connectedBody", &SpringJoint::connectedBody);
    r.Field("anchor", &SpringJoint::anchor);
    r.Field("connectedAnchor", &SpringJoint::connectedAnchor);
    r.Field("spring", &SpringJoint::spring).Min(0);
    r.Field("damper", &SpringJoint::damper).Min(0);
    r.Field("minDistance", &SpringJoint::minDistance).Min(0);
    r.Field("maxDistance", &SpringJoint::maxDistance).Min(0);
  }

  void OnEnabled();
  void OnDisabled();
  // Applies changed fields (or a new connected body) to the live joint.
  void Refresh();
  bool IsRegistered() const { return id_.Valid(); }

 private:
  friend class PhysicsSystem;
  PhysicsWorld* world_ = nullptr;
  JointId id_;
};

}  // namespace sky
