// A wheel under the nearest RigidBody up the tree: a suspension ray from this node's position along the
// body's down axis, with spring, damper, grip, motor torque, brake and steering. Read back after each step.
#pragma once

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"

namespace sky {

class PhysicsSystem;
class PhysicsWorld;
class RigidBody;

class WheelCollider : public Component {
 public:
  float radius = 0.3f;              // = 0.3, metres
  float suspensionDistance = 0.3f;  // = 0.3, metres of travel
  float spring = 35000.0f;          // = 35000, N/m
  float damper = 4500.0f;           // = 4500, N/(m/s)
  float forwardFriction = 1.0f;     // = 1, grip x load
  float sidewaysFriction = 1.0f;    // = 1
  int groundMask = -1;              // = all layers
  float motorTorque = 0.0f;         // N m, + drives forward
  float brakeTorque = 0.0f;         // N m
  float steerAngle = 0.0f;          // degrees about the body's up axis

  static void Reflect(auto& r) {
    r.Field("radius", &WheelCollider::radius).Min(0.01);
    r.Field("suspensionDistance", &WheelCollider::suspensionDistance).Min(0);
    r.Field("spring", &WheelCollider::spring).Min(0);
    r.Field("damper", &WheelCollider::damper).Min(0);
    r.Field("forwardFriction", &WheelCollider::forwardFriction).Min(0);
    r.Field("sidewaysFriction", &WheelCollider::sidewaysFriction).Min(0);
    r.Field("groundMask", &WheelCollider::groundMask);
    r.Field("motorTorque", &WheelCollider::motorTorque);
    r.Field("brakeTorque", &WheelCollider::brakeTorque).Min(0);
    r.Field("steerAngle", &WheelCollider::steerAngle);
  }

  void OnEnabled();
  void OnDisabled();
  bool IsRegistered() const { return id_.Valid(); }
  WheelState State() const;  // of the last step
  bool IsGrounded() const { return State().grounded; }

 private:
  friend class PhysicsSystem;
  PhysicsWorld* world_ = nullptr;
  WheelId id_;
};

}  // namespace sky
