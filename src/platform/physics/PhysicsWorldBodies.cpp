// Rigid bodies: a compound shape of their solid colliders each, mass and inertia, drag, gravity, kinematic moves,
// axis locks, and the forces and torques applied over a step or at once.
#include "platform/physics/PhysicsWorldImpl.h"

#include <cassert>

namespace sky {

using namespace bullet;

// Inertia from the solid colliders; a body without any behaves like a small solid ball.
void PhysicsWorld::Impl::UpdateMass(BodyRec& b) {
  btVector3 inertia(0, 0, 0);
  // Bullet takes zero mass as immovable. b.mass keeps the real value, so a body that stops being
  // kinematic gets it back.
  float mass = b.kinematic ? 0.0f : b.mass;
  if (mass > 0) {
    if (b.compound->getNumChildShapes() > 0) {
      b.compound->calculateLocalInertia(mass, inertia);
    } else {
      // Solid sphere, 2/5 m r² with r = 0.5 m: a mass of 10 gives 1 on each axis. Zero inertia
      // would leave the body unable to turn.
      float i = 0.4f * mass * 0.25f;
      inertia = btVector3(i, i, i);
    }
  }
  b.rb->setMassProps(mass, inertia);
  // setMassProps changes only the local inertia; without this, a torque impulse before the next
  // step would use the old world-space one.
  b.rb->updateInertiaTensor();
}

// Pushes the record's kinematic, gravity and lock settings into Bullet, and wakes a sleeping body
// as a side effect. UpdateMass comes last, because setting the mass also makes Bullet recompute
// the gravity force from the acceleration set here.
void PhysicsWorld::Impl::ApplyFlags(BodyRec& b) {
  btRigidBody& rb = *b.rb;
  int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  rb.setCollisionFlags(flags);
  // Without this flag addRigidBody would overwrite the body's own gravity with the world's, and
  // useGravity = false would be lost.
  rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rb.setGravity(b.useGravity && !b.kinematic ? btVector3(0, -kStandardGravity, 0) : btVector3(0, 0, 0));
  // A kinematic body must not fall asleep. The forced call is needed on the way back, since
  // setActivationState refuses to leave DISABLE_DEACTIVATION.
  rb.forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  auto factor = [&](uint8_t x, uint8_t y, uint8_t z) {
    return btVector3((b.locks & x) ? 0.f : 1.f, (b.locks & y) ? 0.f : 1.f, (b.locks & z) ? 0.f : 1.f);
  };
  rb.setLinearFactor(factor(LockPositionX, LockPositionY, LockPositionZ));
  rb.setAngularFactor(factor(LockRotationX, LockRotationY, LockRotationZ));
  UpdateMass(b);
}

// Colliders with a Bullet object of their own do not follow the body by themselves, so this must
// run after every change of the body's pose. The transforms apply right to left: offset, collider
// pose, then body.
void PhysicsWorld::Impl::SyncAttachedTriggers(BodyRec& b) {
  const btTransform& t = b.rb->getWorldTransform();
  for (uint32_t ci : b.colliders) {
    ColliderRec& c = colliders[ci];
    if (!c.object) continue;
    c.object->setWorldTransform(t * ToBt(c.pose) * c.offset);
    world.updateSingleAabb(c.object.get());
  }
}

BodyId PhysicsWorld::AddBody(const BodyDesc& desc) {
  Impl& w = *impl_;
  assert(desc.mass > 0 && ValidLayer(desc.layer));
  uint32_t index = Impl::Allocate(w.bodies, w.freeBodies);
  auto& b = w.bodies[index];
  b.live = true;
  // The assert is gone in release builds, so a bad mass (NaN included) becomes 1 here and a bad
  // layer becomes 0 below.
  b.mass = desc.mass > 0 ? desc.mass : 1.0f;
  b.drag = std::max(0.0f, desc.drag);
  b.angularDrag = std::max(0.0f, desc.angularDrag);
  b.maxAngularSpeed = std::max(0.0f, desc.maxAngularSpeed);
  b.useGravity = desc.useGravity;
  b.kinematic = desc.kinematic;
  b.locks = desc.locks;
  b.layer = ValidLayer(desc.layer) ? desc.layer : 0;
  b.user = desc.user;
  b.colliders.clear();
  b.dampingStep = -1;
  b.preStepVelocity = btVector3(0, 0, 0);
  b.compound = std::make_unique<btCompoundShape>();
  // There is no motion state, so the pose lives in the body itself. Bullet keeps only a raw
  // pointer to the compound, which must outlive the body.
  btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, b.compound.get());
  info.m_startWorldTransform = ToBt(desc.pose);
  b.rb = std::make_unique<btRigidBody>(info);
  b.rb->setUserIndex(static_cast<int>(index));
  b.rb->setUserIndex2(kKindBody);
  // Must come before addRigidBody, which files the body by its flags and mass.
  w.ApplyFlags(b);
  w.world.addRigidBody(b.rb.get());
  w.liveBodies++;
  return {index, b.generation};
}

// Joints, wheels and colliders go first, while the body they refer to still exists. The slot is
// then freed for reuse, and the raised generation makes old handles to it stale.
void PhysicsWorld::RemoveBody(BodyId id) {
  Impl& w = *impl_;
  auto* b = w.Body(id);
  if (!b) return;
  for (uint32_t j = 0; j < w.joints.size(); ++j) {
    auto& jr = w.joints[j];
    if (jr.live && (jr.spring.a == id || jr.spring.b == id)) w.RemoveJointRec(j);
  }
  // The index alone is enough: wheels are removed with their body, so a live wheel cannot belong
  // to an earlier user of the slot.
  for (uint32_t i = 0; i < w.wheels.size(); ++i)
    if (w.wheels[i].live && w.wheels[i].body == id.index) w.RemoveWheelRec(i);
  // A copy, so the loop does not depend on the body's list while colliders are being removed.
  auto attached = b->colliders;
  for (uint32_t c : attached) w.RemoveColliderRec(c);
  w.world.removeRigidBody(b->rb.get());
  b->rb.reset();
  b->compound.reset();
  b->live = false;
  b->generation++;
  b->user = nullptr;
  w.freeBodies.push_back(id.index);
  w.liveBodies--;
}

bool PhysicsWorld::Alive(BodyId id) const { return impl_->Body(id) != nullptr; }

Pose PhysicsWorld::GetBodyPose(BodyId id) const {
  auto* b = impl_->Body(id);
  return b ? FromBt(b->rb->getWorldTransform()) : Pose{};
}

void PhysicsWorld::SetBodyPose(BodyId id, const Pose& pose) {
  Impl& w = *impl_;
  auto* b = w.Body(id);
  if (!b) return;
  btTransform t = ToBt(pose);
  b->rb->setWorldTransform(t);
  // Keeps a teleport from counting as motion: a kinematic body moved 10 m would otherwise get 500
  // m/s over a 0.02 s step.
  b->rb->setInterpolationWorldTransform(t);
  b->rb->activate(true);
  // Queries made before the next step then find the body at its new place.
  w.world.updateSingleAabb(b->rb.get());
  w.SyncAttachedTriggers(*b);
}

// Leaves the interpolation pose alone, unlike SetBodyPose, so the distance becomes velocity: 0.1 m
// over a 0.02 s step gives 5 m/s. If called twice before a step, the last target counts. A body
// that is not kinematic is teleported instead.
void PhysicsWorld::MoveKinematic(BodyId id, const Pose& target) {
  Impl& w = *impl_;
  auto* b = w.Body(id);
  if (!b) return;
  if (!b->kinematic) {
    SetBodyPose(id, target);
    return;
  }
  // Bullet derives the kinematic velocity from the last interpolation pose to this one during the step.
  b->rb->setWorldTransform(ToBt(target));
  w.world.updateSingleAabb(b->rb.get());
  w.SyncAttachedTriggers(*b);
}

Vec3 PhysicsWorld::GetVelocity(BodyId id) const {
  auto* b = impl_->Body(id);
  return b ? FromBt(b->rb->getLinearVelocity()) : Vec3(0.0f);
}
void PhysicsWorld::SetVelocity(BodyId id, Vec3 v) {
  if (auto* b = impl_->Body(id)) {
    // The factor zeroes locked axes: with LockPositionY, (3, 4, 5) becomes (3, 0, 5).
    b->rb->setLinearVelocity(ToBt(v) * b->rb->getLinearFactor());
    b->rb->activate();
  }
}
Vec3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
  auto* b = impl_->Body(id);
  return b ? FromBt(b->rb->getAngularVelocity()) : Vec3(0.0f);
}
void PhysicsWorld::SetAngularVelocity(BodyId id, Vec3 v) {
  if (auto* b = impl_->Body(id)) {
    // Locks apply before the cap, so a locked component does not use up the allowed speed.
    btVector3 av = ToBt(v) * b->rb->getAngularFactor();
    float speed = av.length();
    if (speed > b->maxAngularSpeed && speed > 0) av *= b->maxAngularSpeed / speed;
    b->rb->setAngularVelocity(av);
    b->rb->activate();
  }
}
Vec3 PhysicsWorld::GetPointVelocity(BodyId id, Vec3 point) const {
  return impl_->Body(id) ? impl_->PointVelocity(id.index, ToBt(point)) : Vec3(0.0f);
}
// Returns the configured mass even while the body is kinematic and Bullet holds zero; a stale
// handle gives 0.
float PhysicsWorld::GetMass(BodyId id) const {
  auto* b = impl_->Body(id);
  return b ? b->mass : 0.0f;
}
void PhysicsWorld::SetMass(BodyId id, float mass) {
  auto* b = impl_->Body(id);
  assert(mass > 0);
  if (!b || !(mass > 0)) return;
  b->mass = mass;
  impl_->UpdateMass(*b);
}
void PhysicsWorld::SetDrag(BodyId id, float drag, float angularDrag) {
  if (auto* b = impl_->Body(id)) {
    b->drag = std::max(0.0f, drag);
    b->angularDrag = std::max(0.0f, angularDrag);
    // Makes the next Step convert the new drag values even if its length is unchanged.
    b->dampingStep = -1;
  }
}
void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
  if (auto* b = impl_->Body(id)) {
    b->useGravity = useGravity;
    // A kinematic body gets no gravity now, but the stored choice takes effect when SetKinematic
    // makes it dynamic again.
    b->rb->setGravity(useGravity && !b->kinematic ? btVector3(0, -kStandardGravity, 0) : btVector3(0, 0, 0));
    b->rb->activate();
  }
}
bool PhysicsWorld::UsesGravity(BodyId id) const {
  auto* b = impl_->Body(id);
  return b && b->useGravity;
}
void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
  Impl& w = *impl_;
  auto* b = w.Body(id);
  if (!b || b->kinematic == kinematic) return;
  // Bullet sorts bodies into static/kinematic/dynamic lists when they are added, so re-add.
  w.world.removeRigidBody(b->rb.get());
  b->kinematic = kinematic;
  // Otherwise GetVelocity would go on reporting the old motion until the next step.
  if (kinematic) {
    b->rb->setLinearVelocity(btVector3(0, 0, 0));
    b->rb->setAngularVelocity(btVector3(0, 0, 0));
  }
  w.ApplyFlags(*b);
  b->rb->setInterpolationWorldTransform(b->rb->getWorldTransform());
  w.world.addRigidBody(b->rb.get());
}
// Does not touch the current spin; the cap takes effect in the next Step or SetAngularVelocity. A
// cap of 0 stops rotation.
void PhysicsWorld::SetMaxAngularSpeed(BodyId id, float r) {
  if (auto* b = impl_->Body(id)) b->maxAngularSpeed = std::max(0.0f, r);
}
void PhysicsWorld::SetAxisLocks(BodyId id, uint8_t locks) {
  if (auto* b = impl_->Body(id)) {
    // Replaces the whole mask, so pass every lock wanted: LockPositionX with LockRotationZ is 1 +
    // 32 = 33.
    b->locks = locks;
    impl_->ApplyFlags(*b);
  }
}
void PhysicsWorld::SetBodyLayer(BodyId id, int layer) {
  assert(ValidLayer(layer));
  auto* b = impl_->Body(id);
  if (!b || !ValidLayer(layer) || b->layer == layer) return;
  b->layer = layer;
  impl_->RefilterObject(b->rb.get());
}
void PhysicsWorld::SetBodyUser(BodyId id, void* user) {
  if (auto* b = impl_->Body(id)) b->user = user;
}
void* PhysicsWorld::BodyUser(BodyId id) const {
  auto* b = impl_->Body(id);
  return b ? b->user : nullptr;
}
void PhysicsWorld::WakeUp(BodyId id) {
  if (auto* b = impl_->Body(id)) b->rb->activate(true);
}
bool PhysicsWorld::Sleeping(BodyId id) const {
  auto* b = impl_->Body(id);
  // A body that is only about to sleep is still simulated and counts as awake, as does a kinematic
  // one. A stale handle gives false.
  return b && b->rb->getActivationState() == ISLAND_SLEEPING;
}

// Bullet divides by the mass, so the mass-free modes multiply by it first. For mass 4, a push of 8
// and a 0.02 s step, the speed gained is 0.04 with Force, 0.16 with Acceleration, 2 with Impulse
// and 8 with VelocityChange.
void PhysicsWorld::AddForce(BodyId id, Vec3 force, ForceMode mode, Space space) {
  auto* b = impl_->Body(id);
  if (!b || b->kinematic) return;
  btRigidBody& rb = *b->rb;
  btVector3 f = ToBt(force);
  if (space == Space::Local) f = rb.getWorldTransform().getBasis() * f;
  // A sleeping body is not integrated, and the step would clear the force unused.
  rb.activate();
  switch (mode) {
    case ForceMode::Force: rb.applyCentralForce(f); break;
    case ForceMode::Acceleration: rb.applyCentralForce(f * b->mass); break;
    case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: rb.applyCentralImpulse(f * b->mass); break;
  }
}

void PhysicsWorld::AddForceAtPosition(BodyId id, Vec3 force, Vec3 point, ForceMode mode) {
  auto* b = impl_->Body(id);
  if (!b || b->kinematic) return;
  btRigidBody& rb = *b->rb;
  btVector3 f = ToBt(force);
  // The lever arm in world axes; Bullet adds rel x f as torque, so a force of (0, 0, 10) at (2, 0,
  // 0) gives (0, -20, 0).
  btVector3 rel = ToBt(point) - rb.getCenterOfMassPosition();
  rb.activate();
  switch (mode) {
    case ForceMode::Force: rb.applyForce(f, rel); break;
    case ForceMode::Acceleration: rb.applyForce(f * b->mass, rel); break;
    case ForceMode::Impulse: rb.applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: rb.applyImpulse(f * b->mass, rel); break;
  }
}

void PhysicsWorld::AddTorque(BodyId id, Vec3 torque, ForceMode mode, Space space) {
  auto* b = impl_->Body(id);
  if (!b || b->kinematic) return;
  btRigidBody& rb = *b->rb;
  const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
  btVector3 t = ToBt(torque);
  if (space == Space::Local) t = basis * t;
  // The mass-free modes ask for an angular acceleration or velocity change: turn it into a torque through the
  // inertia (diagonal in the body frame).
  auto throughInertia = [&](const btVector3& v) {
    btVector3 inv = rb.getInvInertiaDiagLocal();
    btVector3 local = basis.transpose() * v;
    // With inertia 2 the inverse is 0.5, so a wanted 3 becomes a torque of 6, which Bullet turns
    // back into 3. An axis with zero inverse inertia cannot turn and gets 0.
    for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0.0f;
    return basis * local;
  };
  rb.activate();
  switch (mode) {
    case ForceMode::Force: rb.applyTorque(t); break;
    case ForceMode::Acceleration: rb.applyTorque(throughInertia(t)); break;
    case ForceMode::Impulse: rb.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: rb.applyTorqueImpulse(throughInertia(t)); break;
  }
}

// Strength comes from the distance to the real centre, direction from the lowered one. With force
// 100, radius 10, upwards 3 and the body 4 m away along X, the falloff is 0.6 and the direction
// (0.8, 0.6, 0), so the push is (48, 36, 0). It acts at the centre of mass and adds no spin.
void PhysicsWorld::AddExplosionForce(BodyId id, float force, Vec3 centre, float radius, float upwards,
                                     ForceMode mode) {
  auto* b = impl_->Body(id);
  if (!b || b->kinematic || !(radius > 0)) return;
  Vec3 at = FromBt(b->rb->getCenterOfMassPosition());
  Vec3 from = centre - Vec3(0.0f, upwards, 0.0f);
  Vec3 d = at - from;
  float distance = glm::length(d);
  if (glm::length(at - centre) > radius) return;
  // At the apparent centre there is no direction to normalise, so the push goes straight up.
  Vec3 dir = distance > 1e-6f ? d / distance : Vec3(0.0f, 1.0f, 0.0f);
  float falloff = 1.0f - std::min(glm::length(at - centre) / radius, 1.0f);
  AddForce(id, dir * (force * falloff), mode);
}

}  // namespace sky
