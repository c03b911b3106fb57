// PhysicsWorld: one rigid-body world (Bullet inside, single-threaded) behind plain handles.
// Owned by the physics system, one per content scene; standalone for tests and tools. Step() advances exactly one
// step of the given length and then exposes that step's trigger and contact events until the next Step().
#pragma once

#include <memory>
#include <optional>
#include <span>

#include "platform/physics/PhysicsTypes.h"

namespace sky {

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // One simulation step of `step` seconds: joints and wheels push, Bullet steps once, drag and the angular cap
  // apply, then trigger and contact events are gathered. A step of 0 (or less) does nothing.
  void Step(float step);
  uint64_t StepCount() const;

  // Layers: which layer pairs collide (all do at first). Symmetric.
  void SetLayersCollide(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  // Bodies.
  BodyId AddBody(const BodyDesc& desc);
  void RemoveBody(BodyId body);  // removes its colliders, joints and wheels too
  bool Alive(BodyId body) const;
  Pose GetBodyPose(BodyId body) const;
  void SetBodyPose(BodyId body, const Pose& pose);      // a teleport: velocities are kept, no sweep
  void MoveKinematic(BodyId body, const Pose& target);  // kinematic: reach the target over the next step
  Vec3 GetVelocity(BodyId body) const;
  void SetVelocity(BodyId body, Vec3 velocity);
  Vec3 GetAngularVelocity(BodyId body) const;  // rad/s
  void SetAngularVelocity(BodyId body, Vec3 velocity);
  Vec3 GetPointVelocity(BodyId body, Vec3 worldPoint) const;
  float GetMass(BodyId body) const;
  void SetMass(BodyId body, float mass);
  void SetDrag(BodyId body, float drag, float angularDrag);
  void SetUseGravity(BodyId body, bool useGravity);
  bool UsesGravity(BodyId body) const;
  void SetKinematic(BodyId body, bool kinematic);
  void SetMaxAngularSpeed(BodyId body, float radiansPerSecond);
  void SetAxisLocks(BodyId body, uint8_t locks);
  void SetBodyLayer(BodyId body, int layer);
  void SetBodyUser(BodyId body, void* user);
  void* BodyUser(BodyId body) const;
  void WakeUp(BodyId body);
  bool Sleeping(BodyId body) const;

  // Forces and torques (world or body axes). Continuous ones act over the next step only.
  void AddForce(BodyId body, Vec3 force, ForceMode mode = ForceMode::Force, Space space = Space::World);
  void AddForceAtPosition(BodyId body, Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(BodyId body, Vec3 torque, ForceMode mode = ForceMode::Force, Space space = Space::World);
  // A push away from `centre`, falling linearly to zero at `radius`; `upwards` lowers the apparent centre so the
  // push lifts as well.
  void AddExplosionForce(BodyId body, float force, Vec3 centre, float radius, float upwards = 0.0f,
                         ForceMode mode = ForceMode::Force);

  // Colliders. With a body they move with it (pose relative to the body); without one they are static.
  ColliderId AddCollider(BodyId body, const ShapeDesc& shape, const ColliderDesc& desc);
  void RemoveCollider(ColliderId collider);
  bool Alive(ColliderId collider) const;
  void SetColliderPose(ColliderId collider, const Pose& pose);  // relative to the body, or world when static
  Pose GetColliderWorldPose(ColliderId collider) const;
  void SetColliderLayer(ColliderId collider, int layer);
  int ColliderLayer(ColliderId collider) const;
  bool IsTrigger(ColliderId collider) const;
  BodyId ColliderBody(ColliderId collider) const;
  void* ColliderUser(ColliderId collider) const;
  void SetColliderUser(ColliderId collider, void* user);

  // Queries. Distances along unit directions (the direction is normalised here).
  std::optional<RayHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, const QueryFilter& filter = {}) const;
  std::optional<RayHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                   const QueryFilter& filter = {}) const;

  // Joints.
  JointId AddSpringJoint(const SpringJointDesc& desc);
  JointId AddFixedJoint(BodyId a, BodyId b);  // b none: fixed to the world where a stands now
  void RemoveJoint(JointId joint);
  bool Alive(JointId joint) const;
  void SetSpring(JointId joint, float spring, float damper, float minDistance, float maxDistance);

  // Wheel colliders: a suspension ray under a mount point of a body, with motor torque, brake and grip.
  WheelId AddWheel(BodyId body, const WheelDesc& desc);
  void RemoveWheel(WheelId wheel);
  bool Alive(WheelId wheel) const;
  void SetWheelMotorTorque(WheelId wheel, float newtonMetres);
  void SetWheelBrakeTorque(WheelId wheel, float newtonMetres);
  void SetWheelSteerAngle(WheelId wheel, float degrees);
  float WheelMotorTorque(WheelId wheel) const;
  WheelState GetWheelState(WheelId wheel) const;

  // Events of the last step, in a deterministic order (by collider ids).
  std::span<const VolumeEvent> VolumeEvents() const;
  std::span<const ContactEvent> ContactEvents() const;
  std::span<const ContactPoint> ContactPoints() const;

  int BodyCount() const;
  int ColliderCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sky
