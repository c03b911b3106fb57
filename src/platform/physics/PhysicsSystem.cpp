/*
 * Mirrors scene components into one PhysicsWorld per scene and carries the results back to the
 * nodes. Registering copies a component's fields into the world and stores the world and handle on
 * the component; unregistering undoes both. In a step, BeforePhysicsStep sends in poses changed on
 * the nodes, StepPhysics advances the worlds, and AfterPhysicsStep writes poses back and runs the
 * trigger and contact hooks. AfterPhysicsPhase then shows blended poses, which OnPointerPhase
 * takes off again before the next physics phase.
 */
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/content/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SpringJoint.h"
#include "platform/physics/WheelCollider.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace sky {

// One scene's world and the components listed with it. The component pointers are not owned: a
// component leaves its list through Unregister, or the whole entry goes when the scene unloads.
// The wheels list also holds wheels still without a body, whose world_ is null.
struct PhysicsSystem::SceneWorld {
  Scene* scene = nullptr;
  std::unique_ptr<PhysicsWorld> world;
  // Registration order, so syncing and stepping never depend on addresses.
  std::vector<RigidBody*> bodies;
  std::vector<Collider*> colliders;
  std::vector<SpringJoint*> springs;
  std::vector<FixedJoint*> fixed;
  std::vector<WheelCollider*> wheels;
  // Joints whose bodies are not both in the world yet (or left it while the joint stayed enabled).
  std::vector<SpringJoint*> waitingSprings;
  std::vector<FixedJoint*> waitingFixed;
};

namespace {

Pose NodePose(const Node& node) {
  const Transform& t = node.GetTransform();
  return {t.Position(), t.Rotation()};
}

bool SamePose(const Pose& a, const Pose& b) {
  // Exact comparison works because the stored poses are read back from the transform, so an
  // untouched node returns the very same floats.
  return a.position == b.position && a.rotation == b.rotation;
}

template <class T>
void Erase(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// The nearest registered body at or above the node.
RigidBody* BodyAbove(Node& node) {
  for (Node* n = &node; n; n = n->Parent())
    if (auto* rb = n->Get<RigidBody>(); rb && rb->IsRegistered()) return rb;
  return nullptr;
}

// Writes a world pose to a node and returns what the transform reads back, so a later comparison does not
// mistake float rounding through the parent chain for a hand-made move.
Pose WritePose(Node& node, const Pose& pose) {
  Transform& t = node.GetTransform();
  t.SetPosition(pose.position);
  t.SetRotation(pose.rotation);
  return NodePose(node);
}

}  // namespace

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine) {
  // Every layer pair collides until SetLayersCollide switches it off.
  for (auto& row : layerTable_) row = kAllLayers;
}

PhysicsSystem::~PhysicsSystem() {
  // Components may outlive the system at teardown: leave them without a world.
  for (auto& w : worlds_) {
    for (auto* b : w->bodies) b->world_ = nullptr, b->id_ = {};
    for (auto* c : w->colliders) c->world_ = nullptr, c->id_ = {}, c->body_ = nullptr;
    for (auto* j : w->springs) j->world_ = nullptr, j->id_ = {};
    for (auto* j : w->fixed) j->world_ = nullptr, j->id_ = {};
    for (auto* wh : w->wheels) wh->world_ = nullptr, wh->id_ = {};
  }
}

PhysicsSystem& PhysicsSystem::Of(Engine& engine) { return engine.System<PhysicsSystem>(); }

PhysicsSystem::SceneWorld* PhysicsSystem::Find(const Scene& scene) {
  for (auto& w : worlds_)
    if (w->scene == &scene) return w.get();
  return nullptr;
}

// By the world a component registered with: a node moved to another scene since still leaves the right one.
PhysicsSystem::SceneWorld* PhysicsSystem::FindByWorld(const PhysicsWorld* world) {
  for (auto& w : worlds_)
    if (w->world.get() == world) return w.get();
  return nullptr;
}

PhysicsSystem::SceneWorld& PhysicsSystem::Get(Scene& scene) {
  if (auto* w = Find(scene)) return *w;
  auto w = std::make_unique<SceneWorld>();
  w->scene = &scene;
  w->world = std::make_unique<PhysicsWorld>();
  // A world made late must catch up with the pairs already switched off. The table is symmetric,
  // so b starts at a, which visits each pair once and includes a layer against itself.
  for (int a = 0; a < kLayerCount; ++a)
    for (int b = a; b < kLayerCount; ++b)
      if (!(layerTable_[a] & (1u << b))) w->world->SetLayersCollide(a, b, false);
  worlds_.push_back(std::move(w));
  return *worlds_.back();
}

PhysicsWorld& PhysicsSystem::WorldOf(Scene& scene) { return *Get(scene).world; }
int PhysicsSystem::WorldCount() const { return static_cast<int>(worlds_.size()); }

void PhysicsSystem::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    Log::Error("physics: layers {} and {} are not in 0-31", a, b);
    return;
  }
  if (collide) {
    // Both halves of the table are written, because LayersCollide and Get each read just one of
    // them.
    layerTable_[a] |= 1u << b;
    layerTable_[b] |= 1u << a;
  } else {
    layerTable_[a] &= ~(1u << b);
    layerTable_[b] &= ~(1u << a);
  }
  // Worlds that already exist are told here; a world made later takes the setting from the table
  // in Get.
  for (auto& w : worlds_) w->world->SetLayersCollide(a, b, collide);
}

bool PhysicsSystem::LayersCollide(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return (layerTable_[a] & (1u << b)) != 0;
}

// ---- registration -------------------------------------------------------------------------------------

void PhysicsSystem::Register(RigidBody& body) {
  if (body.IsRegistered()) return;
  SceneWorld& w = Get(body.GetNode().GetScene());
  BodyDesc d;
  d.pose = NodePose(body.GetNode());
  // A mass of zero or less is replaced by 1.
  d.mass = body.mass > 0 ? body.mass : 1.0f;
  d.drag = body.drag;
  d.angularDrag = body.angularDrag;
  d.maxAngularSpeed = body.maxAngularVelocity;
  d.useGravity = body.useGravity;
  d.kinematic = body.isKinematic;
  // Keeps the low six bits, so the value fits the byte: 70 becomes 6.
  d.locks = static_cast<uint8_t>(body.constraints & 63);
  d.layer = body.GetNode().Layer();
  d.user = &body;
  body.world_ = w.world.get();
  // The handle must be in place before the loops below, since BodyAbove accepts only registered
  // bodies.
  body.id_ = w.world->AddBody(d);
  // Both ends of the blend start at the same pose, so a body that has not been stepped yet is
  // shown where its node stands.
  body.synced_ = body.previous_ = d.pose;
  body.shownValid_ = false;
  w.bodies.push_back(&body);
  // Colliders already registered below this node now belong to it.
  for (Collider* c : std::vector<Collider*>(w.colliders)) {
    // The loop walks a copy because both calls below edit w.colliders. A collider held by a body
    // further up moves to this nearer one, while a collider with another body in between stays
    // where it is.
    if (c->body_ != &body && BodyAbove(c->GetNode()) == &body) {
      Unregister(*c);
      Register(*c);
    }
  }
  for (WheelCollider* wh : std::vector<WheelCollider*>(w.wheels))
    if (BodyAbove(wh->GetNode()) == &body) Unregister(*wh), Register(*wh);
  // Retries each waiting joint now that one more body is present. A joint still lacking its other
  // body stays in the list; a ready one is erased by JointReady, hence the copy.
  for (SpringJoint* j : std::vector<SpringJoint*>(w.waitingSprings))
    if (j->IsActiveAndEnabled()) Register(*j);
  for (FixedJoint* j : std::vector<FixedJoint*>(w.waitingFixed))
    if (j->IsActiveAndEnabled()) Register(*j);
}

void PhysicsSystem::Unregister(RigidBody& body) {
  if (!body.world_) {
    body.id_ = {};
    return;
  }
  SceneWorld* w = FindByWorld(body.world_);
  // The world has already gone and taken the body with it, so only the stale handles are left to
  // clear.
  if (!w) {
    body.world_ = nullptr;
    body.id_ = {};
    return;
  }
  // Its colliders, joints and wheels go with the body in the world; colliders that stay enabled come back
  // on the next body up, or static.
  std::vector<Collider*> attached;
  for (Collider* c : w->colliders)
    if (c->body_ == &body) attached.push_back(c);
  std::vector<WheelCollider*> wheels;
  // Wheels keep no pointer to their body, so they are matched through BodyAbove. That works only
  // while this body is still registered, which is why they are gathered before anything is
  // removed.
  for (WheelCollider* wh : w->wheels)
    if (wh->world_ && w->world->Alive(wh->id_) && BodyAbove(wh->GetNode()) == &body) wheels.push_back(wh);
  for (Collider* c : attached) Unregister(*c);
  for (WheelCollider* wh : wheels) Unregister(*wh);
  // A joint depends on this body either by sitting on its node or by naming it as the connected
  // body.
  auto uses = [&](auto* j) { return j->GetNode().template Get<RigidBody>() == &body || j->connectedBody.Get() == &body; };
  for (SpringJoint* j : std::vector<SpringJoint*>(w->springs))
    if (uses(j)) {
      Unregister(*j);
      // Queued after Unregister, which also erases the joint from the waiting list and would undo
      // an earlier push. The joint comes back when a body registers and both ends are present.
      if (j->IsActiveAndEnabled()) w->waitingSprings.push_back(j);
    }
  for (FixedJoint* j : std::vector<FixedJoint*>(w->fixed))
    if (uses(j)) {
      Unregister(*j);
      if (j->IsActiveAndEnabled()) w->waitingFixed.push_back(j);
    }
  w->world->RemoveBody(body.id_);
  Erase(w->bodies, &body);
  // Cleared before the loops below, so that BodyAbove passes over this body and finds the next one
  // up, or none.
  body.world_ = nullptr;
  body.id_ = {};
  for (Collider* c : attached)
    if (c->IsActiveAndEnabled()) Register(*c);
  for (WheelCollider* wh : wheels)
    if (wh->IsActiveAndEnabled()) Register(*wh);
}

void PhysicsSystem::Register(Collider& c) {
  if (c.IsRegistered()) return;
  Node& node = c.GetNode();
  SceneWorld& w = Get(node.GetScene());
  Vec3 scale = node.GetTransform().LossyScale();
  ShapeDesc shape = c.MakeShape(scale);
  Pose nodePose = NodePose(node);
  // The centre offset is scaled first and then turned with the node: centre (0, 1, 0) at scale 2
  // on an unrotated node at (5, 0, 0) lands at (5, 2, 0).
  Pose placed{nodePose.position + nodePose.rotation * (c.center * scale), nodePose.rotation};
  RigidBody* body = BodyAbove(node);
  bool concave = shape.type == ShapeType::Mesh || shape.type == ShapeType::HeightField;
  // A trigger made of a mesh may still ride on a body; only a solid one is detached from it.
  if (body && concave && !c.isTrigger) {
    Log::Warn("physics: {} on {} is static only; it ignores the rigid body above it", c.Type().name, node.Path());
    body = nullptr;
  }
  ColliderDesc d;
  d.trigger = c.isTrigger;
  d.layer = node.Layer();
  d.friction = c.friction;
  d.restitution = c.bounciness;
  d.user = &c;
  if (body) {
    Pose bp = NodePose(body->GetNode());
    Quat inv = glm::inverse(bp.rotation);
    // An attached collider is placed in its body's frame, with the body's rotation undone: an
    // unrotated body at (1, 0, 0) and a collider at (1, 2, 0) give (0, 2, 0).
    d.pose = {inv * (placed.position - bp.position), inv * placed.rotation};
  } else {
    d.pose = placed;
  }
  c.id_ = w.world->AddCollider(body ? body->id_ : BodyId{}, shape, d);
  // A refused shape leaves the collider unregistered and unlisted, with no world, so a later
  // Refresh can try again with corrected fields.
  if (!c.id_.Valid()) {
    Log::Error("physics: {} on {} has no usable shape (check its size and data)", c.Type().name, node.Path());
    return;
  }
  c.world_ = w.world.get();
  c.body_ = body;
  // Holds the node's own pose without the centre offset, because BeforePhysicsStep compares it
  // with the node's pose.
  c.placed_ = nodePose;
  w.colliders.push_back(&c);
}

void PhysicsSystem::Unregister(Collider& c) {
  if (c.world_) {
    if (SceneWorld* w = FindByWorld(c.world_)) {
      w->world->RemoveCollider(c.id_);
      Erase(w->colliders, &c);
    }
  }
  c.world_ = nullptr;
  c.id_ = {};
  c.body_ = nullptr;
}

// A joint waits until its body and its connected body are both in the world; a connected body named in
// content but registered later (later in the file) must not leave the joint anchored to the world instead.
template <class J>
bool PhysicsSystem::JointReady(J& j, SceneWorld& w, std::vector<J*>& waiting) {
  auto* body = j.GetNode().template Get<RigidBody>();
  if (!body) {
    Log::Error("physics: {} on {} needs a RigidBody on the same node", j.Type().name, j.GetNode().Path());
    return false;
  }
  RigidBody* other = j.connectedBody.Get();
  // Both bodies must be in this scene's world, because the joint is made from their handles in
  // that world.
  bool ready = body->IsRegistered() && body->world_ == w.world.get() &&
               (!other || (other->IsRegistered() && other->world_ == w.world.get()));
  if (!ready) {
    // Register can be retried many times for one joint, so it is looked up first to keep it from
    // being queued twice.
    if (std::find(waiting.begin(), waiting.end(), &j) == waiting.end()) waiting.push_back(&j);
    return false;
  }
  Erase(waiting, &j);
  return true;
}

void PhysicsSystem::Register(SpringJoint& j) {
  if (j.IsRegistered()) return;
  SceneWorld& w = Get(j.GetNode().GetScene());
  if (!JointReady(j, w, w.waitingSprings)) return;
  RigidBody* other = j.connectedBody.Get();
  SpringJointDesc d;
  d.a = j.GetNode().Get<RigidBody>()->id_;
  // Without a connected body, d.b keeps its default, which stands for no second body.
  if (other) d.b = other->id_;
  d.anchorA = j.anchor;
  d.anchorB = j.connectedAnchor;
  d.spring = j.spring;
  d.damper = j.damper;
  d.minDistance = j.minDistance;
  d.maxDistance = j.maxDistance;
  j.id_ = w.world->AddSpringJoint(d);
  j.world_ = w.world.get();
  w.springs.push_back(&j);
}

void PhysicsSystem::Unregister(SpringJoint& j) {
  if (j.world_)
    if (SceneWorld* w = FindByWorld(j.world_)) {
      w->world->RemoveJoint(j.id_);
      Erase(w->springs, &j);
    }
  // A joint that is still waiting has no world_, so its list is found through the scene instead.
  if (SceneWorld* w = Find(j.GetNode().GetScene())) Erase(w->waitingSprings, &j);
  j.world_ = nullptr;
  j.id_ = {};
}

void PhysicsSystem::Register(FixedJoint& j) {
  if (j.IsRegistered()) return;
  SceneWorld& w = Get(j.GetNode().GetScene());
  if (!JointReady(j, w, w.waitingFixed)) return;
  RigidBody* other = j.connectedBody.Get();
  j.id_ = w.world->AddFixedJoint(j.GetNode().Get<RigidBody>()->id_, other ? other->id_ : BodyId{});
  j.world_ = w.world.get();
  w.fixed.push_back(&j);
}

void PhysicsSystem::Unregister(FixedJoint& j) {
  if (j.world_)
    if (SceneWorld* w = FindByWorld(j.world_)) {
      w->world->RemoveJoint(j.id_);
      Erase(w->fixed, &j);
    }
  if (SceneWorld* w = Find(j.GetNode().GetScene())) Erase(w->waitingFixed, &j);
  j.world_ = nullptr;
  j.id_ = {};
}

void PhysicsSystem::Register(WheelCollider& wh) {
  if (wh.IsRegistered()) return;
  SceneWorld& w = Get(wh.GetNode().GetScene());
  RigidBody* body = BodyAbove(wh.GetNode());
  // A wheel without a body waits in the list; the body's registration picks it up.
  if (std::find(w.wheels.begin(), w.wheels.end(), &wh) == w.wheels.end()) w.wheels.push_back(&wh);
  // world_ and id_ stay empty for a waiting wheel. BeforePhysicsStep skips it by that, and
  // Unregister uses it to tell that the world has no wheel to remove.
  if (!body) return;
  Pose bp = NodePose(body->GetNode());
  WheelDesc d;
  // The offset is measured in world metres along the body's axes. The node's scale is already part
  // of both positions, so it is not applied again.
  d.localPosition = glm::inverse(bp.rotation) * (wh.GetTransform().Position() - bp.position);
  d.radius = wh.radius;
  d.suspensionDistance = wh.suspensionDistance;
  d.spring = wh.spring;
  d.damper = wh.damper;
  d.forwardFriction = wh.forwardFriction;
  d.sidewaysFriction = wh.sidewaysFriction;
  d.groundMask = static_cast<uint32_t>(wh.groundMask);
  wh.id_ = w.world->AddWheel(body->id_, d);
  wh.world_ = w.world.get();
}

void PhysicsSystem::Unregister(WheelCollider& wh) {
  // A wheel waiting for its body is listed in its scene's world without being in it.
  if (SceneWorld* w = wh.world_ ? FindByWorld(wh.world_) : Find(wh.GetNode().GetScene())) {
    if (wh.world_) w->world->RemoveWheel(wh.id_);
    Erase(w->wheels, &wh);
  }
  wh.world_ = nullptr;
  wh.id_ = {};
}

// ---- queries ------------------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsSystem::ToHit(const PhysicsWorld& world, const RayHit& hit) const {
  RaycastHit out;
  out.distance = hit.distance;
  out.point = hit.point;
  out.normal = hit.normal;
  out.collider = static_cast<Collider*>(hit.colliderUser);
  out.rigidBody = static_cast<RigidBody*>(hit.bodyUser);
  // A hit is reported only while its collider is still in the world, since the node is reached
  // through the collider pointer.
  if (!out.collider || !world.Alive(hit.collider)) return std::nullopt;
  out.node = &out.collider->GetNode();
  return out;
}

std::optional<RaycastHit> PhysicsSystem::Raycast(Scene& scene, Vec3 origin, Vec3 direction, float maxDistance,
                                                 uint32_t layerMask, bool hitTriggers, const RigidBody* ignore) {
  SceneWorld& w = Get(scene);
  QueryFilter f;
  f.layerMask = layerMask;
  f.hitTriggers = hitTriggers;
  // A body's handle belongs to its own world, so a body from another scene, or one that is not
  // registered, is simply not ignored.
  if (ignore && ignore->world_ == w.world.get()) f.ignoreBody = ignore->id_;
  auto hit = w.world->Raycast(origin, direction, maxDistance, f);
  return hit ? ToHit(*w.world, *hit) : std::nullopt;
}

std::optional<RaycastHit> PhysicsSystem::SphereCast(Scene& scene, Vec3 origin, float radius, Vec3 direction,
                                                    float maxDistance, uint32_t layerMask, bool hitTriggers,
                                                    const RigidBody* ignore) {
  SceneWorld& w = Get(scene);
  QueryFilter f;
  f.layerMask = layerMask;
  f.hitTriggers = hitTriggers;
  if (ignore && ignore->world_ == w.world.get()) f.ignoreBody = ignore->id_;
  auto hit = w.world->SphereCast(origin, radius, direction, maxDistance, f);
  return hit ? ToHit(*w.world, *hit) : std::nullopt;
}

// ---- the physics phase --------------------------------------------------------------------------------

// Runs just before the physics phase: interpolated bodies show their physics pose again, so the step's hooks
// see it. A transform moved by hand since the blend was shown is a teleport and is kept.
void PhysicsSystem::OnPointerPhase() {
  for (auto& w : worlds_) {
    for (RigidBody* b : w->bodies) {
      // Only bodies that AfterPhysicsPhase blended need their pose put back; the flag makes this
      // happen once per blend.
      if (!b->shownValid_) continue;
      b->shownValid_ = false;
      if (SamePose(NodePose(b->GetNode()), b->shown_)) {
        // synced_ takes the value read back from the node, so BeforePhysicsStep sees no change and
        // does not push the pose into the world as a move.
        b->synced_ = WritePose(b->GetNode(), b->synced_);
      } else {
        b->previous_ = NodePose(b->GetNode());
      }
    }
  }
}

void PhysicsSystem::BeforePhysicsStep(float /*step*/) {
  // Runs first, so that the loops below write to the world of the scene each body and collider is
  // in now.
  MoveToTheirScenes();
  for (auto& w : worlds_) {
    PhysicsWorld& world = *w->world;
    for (RigidBody* b : w->bodies) {
      Pose now = NodePose(b->GetNode());
      // An unmoved node is left alone, so the simulation's own result is not written back over
      // itself.
      if (SamePose(now, b->synced_)) continue;
      if (b->isKinematic) world.MoveKinematic(b->id_, now);
      else world.SetBodyPose(b->id_, now);
      b->synced_ = now;
    }
    for (Collider* c : w->colliders) {
      // A collider on a body was placed relative to it and travels with it, so only static ones
      // are compared with their node.
      if (c->body_) continue;
      Pose now = NodePose(c->GetNode());
      if (SamePose(now, c->placed_)) continue;
      Vec3 scale = c->GetNode().GetTransform().LossyScale();
      world.SetColliderPose(c->id_, {now.position + now.rotation * (c->center * scale), now.rotation});
      c->placed_ = now;
    }
    for (WheelCollider* wh : w->wheels) {
      if (!wh->world_) continue;
      // The wheel's controls are sent before every step, so changing these fields needs no new
      // registration.
      world.SetWheelMotorTorque(wh->id_, wh->motorTorque);
      world.SetWheelBrakeTorque(wh->id_, wh->brakeTorque);
      world.SetWheelSteerAngle(wh->id_, wh->steerAngle);
    }
  }
}

// A node moved to another scene (kept across loads) takes its physics to that scene's world.
void PhysicsSystem::MoveToTheirScenes() {
  // The movers are gathered before any is touched, because registering edits the lists being
  // walked and can add a world to worlds_.
  std::vector<RigidBody*> bodies;
  std::vector<Collider*> colliders;
  for (auto& w : worlds_) {
    for (RigidBody* b : w->bodies)
      if (&b->GetNode().GetScene() != w->scene) bodies.push_back(b);
    for (Collider* c : w->colliders)
      if (&c->GetNode().GetScene() != w->scene) colliders.push_back(c);
  }
  if (bodies.empty() && colliders.empty()) return;
  std::vector<std::pair<Vec3, Vec3>> motion;
  // Registering creates a new body in the other world, so the motion is saved while the old handle
  // still works.
  for (RigidBody* b : bodies) motion.emplace_back(b->Velocity(), b->AngularVelocity());
  for (Collider* c : colliders) Unregister(*c);
  for (RigidBody* b : bodies) Unregister(*b);
  // The colliders return before their bodies. For the moment they are static or on another
  // registered body; registering their own body below then claims them.
  for (Collider* c : colliders)
    if (c->IsActiveAndEnabled()) Register(*c);
  for (size_t i = 0; i < bodies.size(); ++i) {
    if (!bodies[i]->IsActiveAndEnabled()) continue;
    Register(*bodies[i]);
    // The index pairs motion with bodies, so a body skipped above does not shift the velocities of
    // those after it.
    bodies[i]->SetVelocity(motion[i].first);
    bodies[i]->SetAngularVelocity(motion[i].second);
  }
}

void PhysicsSystem::StepPhysics(float step) {
  for (auto& w : worlds_) w->world->Step(step);
}

void PhysicsSystem::AfterPhysicsStep(float /*step*/) {
  for (auto& w : worlds_) {
    for (RigidBody* b : w->bodies) {
      // previous_ becomes the pose before this step and synced_ the one after it, so the blend
      // spans exactly the last step.
      b->previous_ = b->synced_;
      b->synced_ = WritePose(b->GetNode(), w->world->GetBodyPose(b->id_));
    }
  }
  // While hooks run, an unloading scene is only noted, because erasing its world here would
  // destroy what Deliver is still using.
  delivering_ = true;
  // An index is used because a hook can register into a new scene and grow worlds_. The entries
  // are held by pointer, so the SceneWorld being delivered stays in place.
  for (size_t i = 0; i < worlds_.size(); ++i) Deliver(*worlds_[i]);
  delivering_ = false;
  // The list is emptied before the calls, and delivering_ is already false, so these unloads go
  // through.
  for (Scene* s : std::exchange(unloadAfterDelivery_, {})) OnSceneUnloading(*s);
}

void PhysicsSystem::AfterPhysicsPhase(float alpha) {
  for (auto& w : worlds_) {
    for (RigidBody* b : w->bodies) {
      if (!b->interpolate || b->isKinematic) continue;
      // With alpha 0.25, a body that went from x = 0 to x = 4 is shown at x = 1. A kinematic body
      // is left where its node was put.
      Pose blend{glm::mix(b->previous_.position, b->synced_.position, alpha),
                 glm::slerp(b->previous_.rotation, b->synced_.rotation, alpha)};
      // shown_ keeps the read-back pose, by which OnPointerPhase can tell an untouched blend from
      // a node moved since. The world and synced_ do not change.
      b->shown_ = WritePose(b->GetNode(), blend);
      b->shownValid_ = true;
    }
  }
}

void PhysicsSystem::HashState(StateHasher& h) const {
  for (const auto& w : worlds_) {
    // Bodies are fed in registration order, each as its path and thirteen floats: position,
    // rotation, velocity and spin.
    for (const RigidBody* body : w->bodies) {
      if (!body->IsRegistered()) continue;
      h.Str(body->GetNode().Path());
      Vec3 p = body->Position(), v = body->Velocity(), spin = body->AngularVelocity();
      Quat q = body->Rotation();
      for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z, v.x, v.y, v.z, spin.x, spin.y, spin.z}) h.F32(f);
    }
  }
}

void PhysicsSystem::OnSceneUnloading(Scene& scene) {
  if (delivering_) {
    unloadAfterDelivery_.push_back(&scene);
    return;
  }
  MoveToTheirScenes();  // what was kept across the load leaves with its node, not with the scene
  // Looked up only after the move above, which can add a world and so invalidate an iterator into
  // worlds_.
  auto it = std::find_if(worlds_.begin(), worlds_.end(), [&](auto& w) { return w->scene == &scene; });
  if (it == worlds_.end()) return;
  SceneWorld& w = **it;
  // The handles are cleared before the world is destroyed. When such a component is disabled
  // later, its null world_ keeps Unregister from reaching for the old world.
  for (auto* b : w.bodies) b->world_ = nullptr, b->id_ = {};
  for (auto* c : w.colliders) c->world_ = nullptr, c->id_ = {}, c->body_ = nullptr;
  for (auto* j : w.springs) j->world_ = nullptr, j->id_ = {};
  for (auto* j : w.fixed) j->world_ = nullptr, j->id_ = {};
  for (auto* wh : w.wheels) wh->world_ = nullptr, wh->id_ = {};
  worlds_.erase(it);
}

// Trigger and contact hooks, to both sides of every pair: the collider's node and, when the collider sits
// below its body, the body's node too. Hooks may destroy anything; each send checks the pair is still there.
void PhysicsSystem::Deliver(SceneWorld& w) {
  PhysicsWorld& world = *w.world;
  // The events are copied because hooks run while they are walked and can change the world that
  // holds them.
  std::vector<VolumeEvent> volumes(world.VolumeEvents().begin(), world.VolumeEvents().end());
  std::vector<ContactEvent> contacts(world.ContactEvents().begin(), world.ContactEvents().end());
  std::vector<ContactPoint> points(world.ContactPoints().begin(), world.ContactPoints().end());

  auto alive = [&](ColliderId a, ColliderId b) { return world.Alive(a) && world.Alive(b); };
  auto receivers = [](Collider& c, Node* out[2]) {
    out[0] = &c.GetNode();
    RigidBody* rb = c.AttachedRigidBody();
    // A collider on a child node gives two receivers. When the body shares the collider's node the
    // second is null, so the hook does not run twice there.
    out[1] = (rb && &rb->GetNode() != out[0]) ? &rb->GetNode() : nullptr;
  };

  for (const VolumeEvent& e : volumes) {
    for (int side = 0; side < 2; ++side) {
      ColliderId self = side == 0 ? e.volume : e.other;
      ColliderId other = side == 0 ? e.other : e.volume;
      // Once either collider is gone, neither side has a pair to report, so the other side is
      // dropped as well.
      if (!alive(self, other)) break;
      auto* selfCollider = static_cast<Collider*>(world.ColliderUser(self));
      auto* otherCollider = static_cast<Collider*>(world.ColliderUser(other));
      Node* nodes[2];
      receivers(*selfCollider, nodes);
      for (Node* n : nodes) {
        // Asked again for each node, since the hook on the collider's node may have removed one of
        // the pair before the body's node gets its turn.
        if (!n || !alive(self, other)) continue;
        switch (e.kind) {
          case VolumeEventKind::Enter: n->SendEnterVolume(*otherCollider); break;
          case VolumeEventKind::Stay: n->SendStayInVolume(*otherCollider); break;
          case VolumeEventKind::Leave: n->SendLeaveVolume(*otherCollider); break;
        }
      }
    }
  }

  std::vector<ContactPoint> flipped;
  for (const ContactEvent& e : contacts) {
    for (int side = 0; side < 2; ++side) {
      ColliderId self = side == 0 ? e.a : e.b;
      ColliderId other = side == 0 ? e.b : e.a;
      if (!alive(self, other)) break;
      auto* selfCollider = static_cast<Collider*>(world.ColliderUser(self));
      auto* otherCollider = static_cast<Collider*>(world.ColliderUser(other));
      Contact c;
      c.collider = selfCollider;
      c.other = otherCollider;
      c.otherBody = otherCollider->AttachedRigidBody();
      c.first = e.first;
      // firstPoint is an index into the shared point list, so it works on the copy as well:
      // firstPoint 4 and pointCount 2 cover entries 4 and 5.
      std::span<const ContactPoint> mine(points.data() + e.firstPoint, e.pointCount);
      if (side == 0) {
        c.relativeVelocity = e.relativeVelocity;
        c.points = mine;
      } else {
        // The event is stored from a's side, so b sees it reversed: (2, 0, 0) becomes (-2, 0, 0),
        // and the normals turn round too.
        c.relativeVelocity = -e.relativeVelocity;
        flipped.assign(mine.begin(), mine.end());
        for (auto& p : flipped) p.normal = -p.normal;
        // The contact only views this buffer, which is declared outside the loops so that it
        // outlives the sends and is refilled for the next pair.
        c.points = flipped;
      }
      Node* nodes[2];
      receivers(*selfCollider, nodes);
      for (Node* n : nodes)
        if (n && alive(self, other)) n->SendContact(c);
    }
  }
}

}  // namespace sky
