/*
 * Offers a load to the player's cargo sling while the sling point hangs over it, and floats the
 * load in water. Each frame OnFrame finds the sling, tests the reach, lets Offer set or clear the
 * sling's `cargo`, then shows the hint from the result. `offered_` records that this load put
 * itself there, so a cargo set by anyone else is not cleared. Buoyancy runs apart, in the physics
 * step.
 */
#include "objectives/SlingLoad.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "objectives/CargoAttachment.h"
#include "objectives/ObjectiveWorld.h"
#include "objectives/WaterLookup.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Transform.h"

namespace sky {

Vec3 SlingLoad::HookPoint() const {
  return GetNode().GetTransform().TransformPoint({0.0f, CargoAttachment::kLoadAnchorHeight, 0.0f});
}

// With the default limits, a point 8 m above and 2 m and 3 m off along x and z is 3.6 m aside and
// in reach; at 3 m and 3 m it is 4.24 m aside and out.
bool SlingLoad::InReach(Vec3 point) const {
  const Vec3 hook = HookPoint();
  const float above = point.y - hook.y;
  const float side = std::hypot(point.x - hook.x, point.z - hook.z);
  return above >= 0.0f && above <= reach && side <= sideReach;
}

CargoAttachment* SlingLoad::PlayerSling() const {
  Node* heli = GetEngine().System<ObjectiveLinks>().World().PlayerHeli();
  return heli ? heli->GetInChildren<CargoAttachment>(true) : nullptr;
}

bool SlingLoad::Hooked() const {
  const CargoAttachment* sling = PlayerSling();
  return sling && sling->IsCargoAttached() && sling->cargo.Get() == &GetNode();
}

void SlingLoad::Withdraw() {
  CargoAttachment* sling = PlayerSling();
  if (offered_ && sling && !sling->IsCargoAttached() && sling->cargo.Get() == &GetNode()) sling->cargo = {};
  offered_ = false;
}

// Without this the water has no hold on anything and a crate sinks to the sea floor out of sight.
void SlingLoad::OnPhysicsStep() {
  afloat_ = false;
  RigidBody* body = GetNode().Get<RigidBody>();
  if (!body || body->isKinematic) return;
  const Vec3 at = body->Position();
  const std::optional<float> level = GetEngine().System<WaterLookup>().LevelAt(at);
  if (!level || at.y >= *level) return;
  afloat_ = true;
  // The lift equals standard gravity at 0.5 m under and stops growing at three times that from 1.5
  // m, which limits how hard a deep load is pushed up. Acceleration mode leaves the mass out, so
  // heavy and light loads float alike.
  const float under = std::min(*level - at.y, kMaxDepth);
  body->AddForce(Vec3(0.0f, kStandardGravity * under / kDraft, 0.0f) - body->Velocity() * kWaterDrag,
                 ForceMode::Acceleration);
  body->AddTorque(-body->AngularVelocity() * kWaterTurnDrag, ForceMode::Acceleration);
}

void SlingLoad::MarkDelivered() {
  delivered_ = true;
  ShowHint(false);
  Withdraw();
}

// Calls repeated each frame keep pushing the end time on; a quarter second after the last one, the
// load may be offered again.
void SlingLoad::HoldOffer() { heldUntil_ = GetEngine().GetTime().GameTime() + 0.25; }

void SlingLoad::ShowHint(bool shown) {
  if (Node* h = hint.Get(); h && h->ActiveSelf() != shown) h->SetActive(shown);
}

void SlingLoad::Offer(CargoAttachment& sling, bool inReach) {
  if (sling.IsCargoAttached()) return;  // a hooked load stays the cargo until it is released
  Node* held = sling.cargo.Get();
  // The cargo is no longer this load, so its old claim lapses; otherwise the withdrawal below
  // could clear a cargo set by someone else.
  if (held != &GetNode()) offered_ = false;
  // A cargo set up with the scene (or by another load) is kept; only this load's own offer is withdrawn.
  if (inReach && !held) {
    sling.cargo = Ref<Node>(&GetNode());
    offered_ = true;
  } else if (!inReach && offered_) {
    sling.cargo = {};
    offered_ = false;
  }
}

void SlingLoad::OnFrame() {
  CargoAttachment* sling = PlayerSling();
  if (!sling || delivered_) {
    ShowHint(false);
    return;
  }
  const Node* point = sling->attachmentPoint.Get();
  const bool held = GetEngine().GetTime().GameTime() < heldUntil_;
  const bool inReach = !held && point && InReach(point->GetTransform().Position());
  Offer(*sling, inReach);
  ShowHint(inReach && !sling->IsCargoAttached() && sling->cargo.Get() == &GetNode());
}

void SlingLoad::OnDisabled() {
  if (GetNode().IsDestroyed()) return;
  Withdraw();
  ShowHint(false);
}

}  // namespace sky
