/*
 * Decides frame by frame whether the load has been set down, then runs the delivery once. OnFrame
 * adds up the time the load spends released, slow and inside the box; when that reaches
 * `settleSeconds`, Deliver signals the world, closes the box and switches on the next checkpoint.
 * `delivered_` then ends the checks for good.
 */
#include "objectives/CargoTarget.h"

#include <cmath>

#include "objectives/ObjectiveWorld.h"
#include "objectives/SlingLoad.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SpringJoint.h"
#include "platform/scene/Transform.h"

namespace sky {

void CargoTarget::OnFirstActivated() {
  GetEngine().System<ObjectiveLinks>();
  Node* l = load.Get();
  if (!GetNode().Get<BoxCollider>()) Log::Error("{}: a cargo target needs a box volume", GetNode().Path());
  if (!l || !l->Get<SlingLoad>() || !l->Get<RigidBody>())
    Log::Error("{}: a cargo target needs a load with SlingLoad and a rigid body", GetNode().Path());
}

// Works in the node's local space, so the box may be turned with its node. The faces count as
// inside: with centre 0 and size 4, x from -2 to 2 passes.
bool CargoTarget::Contains(Vec3 point) const {
  const auto* box = GetNode().Get<BoxCollider>();
  if (!box) return false;
  const Vec3 local = GetNode().GetTransform().InverseTransformPoint(point) - box->center;
  return std::abs(local.x) <= box->size.x * 0.5f && std::abs(local.y) <= box->size.y * 0.5f &&
         std::abs(local.z) <= box->size.z * 0.5f;
}

// Without a box this falls back to the node's own origin.
Vec3 CargoTarget::DropPoint() const {
  const auto* box = GetNode().Get<BoxCollider>();
  const Vec3 local = box ? box->center - Vec3(0.0f, box->size.y * 0.5f, 0.0f) : Vec3(0.0f);
  return GetNode().GetTransform().TransformPoint(local);
}

void CargoTarget::OnFrame() {
  if (delivered_) return;
  Node* l = load.Get();
  const auto* box = GetNode().Get<BoxCollider>();
  const RigidBody* body = l ? l->Get<RigidBody>() : nullptr;
  if (!body || !box || !box->IsActiveAndEnabled() || !l->ActiveInHierarchy()) return;
  // CargoAttachment adds a SpringJoint to the cargo on attaching and destroys it on detaching, so
  // a missing joint means off the sling.
  const bool released = l->Get<SpringJoint>() == nullptr;
  // A crate floating in the water over the zone has not been set down there.
  auto* sling = l->Get<SlingLoad>();
  const bool resting = glm::length(body->Velocity()) < kStillSpeed && !(sling && sling->Afloat());
  const bool inside = Contains(l->GetTransform().Position());
  if (released && inside && sling) sling->HoldOffer();
  if (released && resting && inside) {
    still_ += GetEngine().GetTime().DeltaTime();
    if (still_ >= settleSeconds) Deliver();
  } else {
    // A break in any condition starts the count afresh: 0.9 s of rest and then a nudge still needs
    // the full `settleSeconds`.
    still_ = 0.0f;
  }
}

void CargoTarget::Deliver() {
  delivered_ = true;
  ObjectiveWorld& world = GetEngine().System<ObjectiveLinks>().World();
  world.PlaySound("checkpoint");
  if (Node* h = HUD.Get()) h->SetActive(false);
  if (auto* box = GetNode().Get<BoxCollider>()) box->SetEnabled(false);
  if (Node* l = load.Get())
    if (auto* sling = l->Get<SlingLoad>()) sling->MarkDelivered();
  if (Node* next = nextCheckPoint.Get()) next->SetActive(true);
}

}  // namespace sky
