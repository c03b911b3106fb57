// The base of every collider component: trigger flag, centre offset and the handle in its scene's physics
// world. Registered with PhysicsSystem while enabled; attached to the nearest enabled RigidBody up the tree,
// static otherwise. Trigger and contact hooks name colliders of this type.
#pragma once

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"

namespace sky {

class PhysicsSystem;
class PhysicsWorld;
class RigidBody;

class Collider : public Component {
 public:
  bool isTrigger = false;  // = false; a trigger volume reports overlaps and never pushes
  Vec3 center{0.0f};       // = (0,0,0), metres in the node's frame (scaled with it)
  float friction = 0.6f;   // = 0.6, 0..1
  float bounciness = 0.0f; // = 0, 0..1

  void OnEnabled();
  void OnDisabled();

  RigidBody* AttachedRigidBody() const;
  bool IsRegistered() const { return id_.Valid(); }
  ColliderId Id() const { return id_; }
  // Rebuilds the physics shape after a field change (size, radius, trigger flag...).
  void Refresh();

  // The shape in the node's frame, with the node's world scale applied.
  virtual ShapeDesc MakeShape(Vec3 scale) const = 0;

 protected:
  template <class R>
  static void ReflectCollider(R& r) {
    r.Field("isTrigger", &Collider::isTrigger);
    r.Field("center", &Collider::center);
    r.Field("friction", &Collider::friction).Range(0, 1);
    r.Field("bounciness", &Collider::bounciness).Range(0, 1);
  }

 private:
  friend class PhysicsSystem;
  PhysicsWorld* world_ = nullptr;
  ColliderId id_;
  RigidBody* body_ = nullptr;  // attached body while registered
  Pose placed_;                // static: the node pose the world last saw
};

}  // namespace sky
