// SpringJoint, FixedJoint and WheelCollider: thin shells that register with PhysicsSystem.
#include "platform/physics/FixedJoint.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SpringJoint.h"
#include "platform/physics/WheelCollider.h"
#include "platform/engine/Engine.h"

namespace sky {

void SpringJoint::OnEnabled() { PhysicsSystem::Of(GetEngine()).Register(*this); }
void SpringJoint::OnDisabled() {
  // FindSystem rather than Of, because the system can already be gone at teardown; the handles are
  // cleared either way.
  if (auto* system = GetEngine().FindSystem<PhysicsSystem>()) system->Unregister(*this);
  world_ = nullptr;
  id_ = {};
}
void SpringJoint::Refresh() {
  if (!IsActiveAndEnabled()) return;
  auto& system = PhysicsSystem::Of(GetEngine());
  // The spring's fields are copied into the world at registration, so a change needs a new joint
  // there. Unregister has to come first, since Register returns at once for a joint that is
  // already registered.
  system.Unregister(*this);
  system.Register(*this);
}

void FixedJoint::OnEnabled() { PhysicsSystem::Of(GetEngine()).Register(*this); }
void FixedJoint::OnDisabled() {
  if (auto* system = GetEngine().FindSystem<PhysicsSystem>()) system->Unregister(*this);
  world_ = nullptr;
  id_ = {};
}

void WheelCollider::OnEnabled() { PhysicsSystem::Of(GetEngine()).Register(*this); }
void WheelCollider::OnDisabled() {
  if (auto* system = GetEngine().FindSystem<PhysicsSystem>()) system->Unregister(*this);
  world_ = nullptr;
  id_ = {};
}
// A wheel that is enabled with no body above it has no world yet, and reads as a default state.
WheelState WheelCollider::State() const { return world_ ? world_->GetWheelState(id_) : WheelState{}; }

}  // namespace sky
