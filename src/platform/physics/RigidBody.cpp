/*
 * Passes calls on a body component through to its simulated body, which is reached through world_
 * and id_ while the component is registered with PhysicsSystem. Setters that mirror a field store
 * the value first, so it is kept even without a world; velocities, forces and wake-ups have no
 * field and are dropped then. Reads without a world fall back to zero or the last synced pose.
 */
#include "platform/physics/RigidBody.h"

#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/engine/Engine.h"

namespace sky {

void RigidBody::OnEnabled() { PhysicsSystem::Of(GetEngine()).Register(*this); }

void RigidBody::OnDisabled() {
  // Looked up rather than demanded, as the system may be absent. Unregister runs before the
  // handles are cleared, so it still sees them.
  if (auto* system = GetEngine().FindSystem<PhysicsSystem>()) system->Unregister(*this);
  world_ = nullptr;
  id_ = {};
}

Vec3 RigidBody::Velocity() const { return world_ ? world_->GetVelocity(id_) : Vec3(0.0f); }
void RigidBody::SetVelocity(Vec3 v) {
  if (world_) world_->SetVelocity(id_, v);
}
Vec3 RigidBody::AngularVelocity() const { return world_ ? world_->GetAngularVelocity(id_) : Vec3(0.0f); }
void RigidBody::SetAngularVelocity(Vec3 v) {
  if (world_) world_->SetAngularVelocity(id_, v);
}
Vec3 RigidBody::Position() const { return world_ ? world_->GetBodyPose(id_).position : synced_.position; }
Quat RigidBody::Rotation() const { return world_ ? world_->GetBodyPose(id_).rotation : synced_.rotation; }

void RigidBody::SetUseGravity(bool on) {
  useGravity = on;
  if (world_) world_->SetUseGravity(id_, on);
}
void RigidBody::SetKinematic(bool on) {
  isKinematic = on;
  if (world_) world_->SetKinematic(id_, on);
}
void RigidBody::SetMass(float kg) {
  // Zero, negative and NaN masses are ignored, and both the field and the body keep their old
  // value.
  if (!(kg > 0)) return;
  mass = kg;
  if (world_) world_->SetMass(id_, kg);
}
void RigidBody::SetDrag(float linear, float angular) {
  drag = linear;
  angularDrag = angular;
  if (world_) world_->SetDrag(id_, linear, angular);
}
void RigidBody::SetConstraints(int axisLocks) {
  // Keeps the six axis bits: 69 (64 + 5) becomes 5, locking position x and z. The result also fits
  // the uint8_t below.
  constraints = axisLocks & 63;
  if (world_) world_->SetAxisLocks(id_, static_cast<uint8_t>(constraints));
}
void RigidBody::WakeUp() {
  if (world_) world_->WakeUp(id_);
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
  if (world_) world_->AddForce(id_, force, mode, Space::World);
}
void RigidBody::AddRelativeForce(Vec3 force, ForceMode mode) {
  // Differs from AddForce only in the space: the world is told to read the vector in the body's
  // axes.
  if (world_) world_->AddForce(id_, force, mode, Space::Local);
}
void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
  if (world_) world_->AddTorque(id_, torque, mode, Space::World);
}
void RigidBody::AddRelativeTorque(Vec3 torque, ForceMode mode) {
  if (world_) world_->AddTorque(id_, torque, mode, Space::Local);
}
void RigidBody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  if (world_) world_->AddForceAtPosition(id_, force, worldPoint, mode);
}
void RigidBody::AddExplosionForce(float force, Vec3 centre, float radius, float upwards, ForceMode mode) {
  if (world_) world_->AddExplosionForce(id_, force, centre, radius, upwards, mode);
}

}  // namespace sky
