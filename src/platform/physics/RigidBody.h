// A rigid body on its node: mass, drag, gravity switch, kinematic flag, angular-speed cap, axis locks,
// forces and torques. Registered with PhysicsSystem while enabled; the colliders on its node and below move
// with it. Its transform is synced to the body before each physics step and back after it.
#pragma once

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"

namespace sky {

class PhysicsSystem;
class PhysicsWorld;

class RigidBody : public Component {
 public:
  float mass = 1.0f;                // = 1, kg, > 0
  float drag = 0.0f;                // = 0, 1/s
  float angularDrag = 0.05f;        // = 0.05, 1/s
  bool useGravity = true;           // = true
  bool isKinematic = false;         // = false; moved by its transform only
  bool interpolate = false;         // = false; show a blend of the last two poses between steps
  float maxAngularVelocity = 7.0f;  // = 7, rad/s
  int constraints = 0;              // = 0, AxisLock bits (position x,y,z = 1,2,4; rotation x,y,z = 8,16,32)

  static void Reflect(auto& r) {
    r.Field("mass", &RigidBody::mass).Min(0.001);
    r.Field("drag", &RigidBody::drag).Min(0);
    r.Field("angularDrag", &RigidBody::angularDrag).Min(0);
    r.Field("useGravity", &RigidBody::useGravity);
    r.Field("isKinematic", &RigidBody::isKinematic);
    r.Field("interpolate", &RigidBody::interpolate);
    r.Field("maxAngularVelocity", &RigidBody::maxAngularVelocity).Min(0);
    r.Field("constraints", &RigidBody::constraints).Range(0, 63);
  }

  void OnEnabled();
  void OnDisabled();

  bool IsRegistered() const { return id_.Valid(); }
  BodyId Id() const { return id_; }
  PhysicsWorld* World() const { return world_; }

  Vec3 Velocity() const;
  void SetVelocity(Vec3 v);
  Vec3 AngularVelocity() const;  // rad/s, world axes
  void SetAngularVelocity(Vec3 v);
  Vec3 Position() const;         // the physics pose (may lead the shown transform when interpolated)
  Quat Rotation() const;
  void SetUseGravity(bool on);
  void SetKinematic(bool on);
  void SetMass(float kg);
  void SetDrag(float linear, float angular);
  void SetConstraints(int axisLocks);
  void WakeUp();

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);  // in the body's axes
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddExplosionForce(float force, Vec3 centre, float radius, float upwards = 0.0f,
                         ForceMode mode = ForceMode::Force);

 private:
  friend class PhysicsSystem;
  PhysicsWorld* world_ = nullptr;
  BodyId id_;
  Pose synced_;    // the pose last written to the transform from physics, or read from it
  Pose previous_;  // the pose before the last step (interpolation)
  Pose shown_;     // the blended pose written after the physics phase
  bool shownValid_ = false;
};

}  // namespace sky
