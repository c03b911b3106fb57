// Joints and wheels: the spring-damper line and the fixed joint between bodies, and the wheel colliders'
// suspension rays with their tyre forces. Springs and wheels push before each Bullet step.
#include "platform/physics/PhysicsWorldImpl.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

namespace sky {

using namespace bullet;

namespace {

// Share of a wheel's slip its grip may take out in one step; a body's wheels all push at once, so each takes half.
constexpr float kGripResponse = 0.5f;

}  // namespace

void PhysicsWorld::Impl::RemoveJointRec(uint32_t index) {
  JointRec& j = joints[index];
  if (j.constraint) world.removeConstraint(j.constraint.get());
  j.constraint.reset();
  j.live = false;
  j.generation++;
  freeJoints.push_back(index);
}

void PhysicsWorld::Impl::RemoveWheelRec(uint32_t index) {
  WheelRec& w = wheels[index];
  w.live = false;
  w.generation++;
  freeWheels.push_back(index);
}

void PhysicsWorld::Impl::ApplySprings(float step) {
  for (JointRec& j : joints) {
    if (!j.live || j.fixed) continue;
    const SpringJointDesc& d = j.spring;
    BodyRec* a = Body(d.a);
    BodyRec* b = d.b.Valid() ? Body(d.b) : nullptr;
    if (!a) continue;
    btVector3 pa = a->rb->getWorldTransform() * ToBt(d.anchorA);
    btVector3 pb = b ? b->rb->getWorldTransform() * ToBt(d.anchorB) : ToBt(d.anchorB);
    btVector3 delta = pb - pa;
    float length = delta.length();
    if (length < 1e-6f) continue;
    float maxDistance = std::max(d.maxDistance, d.minDistance);
    float stretch = length > maxDistance ? length - maxDistance : (length < d.minDistance ? length - d.minDistance : 0.0f);
    if (stretch == 0.0f) continue;
    btVector3 n = delta / length;
    Vec3 va = PointVelocity(d.a.index, pa);
    Vec3 vb = b ? PointVelocity(d.b.index, pb) : Vec3(0.0f);
    float separating = glm::dot(vb - va, FromBt(n));
    // The damper is taken implicitly over the step (as the wheels do): an explicit damper overshoots and blows
    // up once damper x step exceeds twice the effective mass along the line (a light crate on a stiff sling).
    float inverseMass = EffectiveInverseMass(*a->rb, pa - a->rb->getCenterOfMassPosition(), n) +
                        (b ? EffectiveInverseMass(*b->rb, pb - b->rb->getCenterOfMassPosition(), n) : 0.0f);
    float damper = d.damper / (1.0f + d.damper * step * inverseMass);
    btVector3 force = n * (d.spring * stretch + damper * separating);
    a->rb->activate();
    a->rb->applyForce(force, pa - a->rb->getCenterOfMassPosition());
    if (b) {
      b->rb->activate();
      b->rb->applyForce(-force, pb - b->rb->getCenterOfMassPosition());
    }
  }
}

int PhysicsWorld::Impl::WheelsOn(uint32_t body) const {
  int n = 0;
  for (const WheelRec& w : wheels) n += (w.live && w.body == body) ? 1 : 0;
  return n;
}

void PhysicsWorld::Impl::ApplyWheels(float step) {
  for (WheelRec& w : wheels) {
    if (!w.live) continue;
    BodyRec& b = bodies[w.body];
    btRigidBody& rb = *b.rb;
    const btTransform& t = rb.getWorldTransform();
    btVector3 up = t.getBasis() * btVector3(0, 1, 0);
    btVector3 mount = t * ToBt(w.desc.localPosition);
    float reach = w.desc.suspensionDistance + w.desc.radius;
    QueryFilter f;
    f.layerMask = w.desc.groundMask;
    f.ignoreBody = BodyHandle(w.body);
    auto hit = Raycast(FromBt(mount), FromBt(-up), reach, f);
    w.state = WheelState{};
    if (!hit) {
      w.lastCompression = 0;
      continue;
    }
    float compression = std::clamp(reach - hit->distance, 0.0f, w.desc.suspensionDistance);
    float rate = (compression - w.lastCompression) / step;
    w.lastCompression = compression;
    // Damping and grip are capped at what stops the motion at the wheel within one step (the body's
    // effective mass there, shared by its wheels), so stiff settings cannot overshoot at a long step.
    float wheelCount = static_cast<float>(std::max(1, WheelsOn(w.body)));
    btVector3 mountRel = mount - rb.getCenterOfMassPosition();
    float share = EffectiveMass(rb, mountRel, up) / wheelCount;
    // Implicit in the damper: a stiff one approaches "stop the motion this step" smoothly, never past it.
    float damping = share > 0 ? w.desc.damper * rate / (1.0f + w.desc.damper * step / share) : 0.0f;
    float load = std::max(0.0f, w.desc.spring * compression + damping);
    btVector3 contact = ToBt(hit->point);
    btVector3 rel = contact - rb.getCenterOfMassPosition();
    rb.activate();
    rb.applyForce(up * load, mount - rb.getCenterOfMassPosition());

    // Tyre: forward along the steered wheel, projected onto the ground.
    btVector3 n = ToBt(hit->normal);
    btQuaternion steer(btVector3(0, 1, 0), glm::radians(w.steerDegrees));
    btVector3 forward = t.getBasis() * btMatrix3x3(steer) * btVector3(0, 0, 1);
    forward = (forward - n * forward.dot(n));
    if (forward.length2() < 1e-8f) continue;
    forward.normalize();
    btVector3 side = n.cross(forward);
    Vec3 v = PointVelocity(w.body, contact);
    if (hit->body.Valid()) v -= PointVelocity(hit->body.index, contact);
    float vLong = glm::dot(v, FromBt(forward));
    float vSide = glm::dot(v, FromBt(side));
    float longShare = std::min(load / kStandardGravity, EffectiveMass(rb, rel, forward) / wheelCount);
    float sideShare = std::min(load / kStandardGravity, EffectiveMass(rb, rel, side) / wheelCount);
    float longForce = w.motorTorque / w.desc.radius;
    if (w.brakeTorque > 0) {
      float stop = -vLong * longShare * kGripResponse / step;
      float brake = w.brakeTorque / w.desc.radius;
      longForce += std::clamp(stop, -brake, brake);
    }
    float gripLong = w.desc.forwardFriction * load;
    longForce = std::clamp(longForce, -gripLong, gripLong);
    float gripSide = w.desc.sidewaysFriction * load;
    float sideForce = std::clamp(-vSide * sideShare * kGripResponse / step, -gripSide, gripSide);
    rb.applyForce(forward * longForce + side * sideForce, rel);

    w.state.grounded = true;
    w.state.point = hit->point;
    w.state.normal = hit->normal;
    w.state.compression = compression;
    w.state.rpm = vLong / (2.0f * glm::pi<float>() * w.desc.radius) * 60.0f;
    w.state.ground = hit->collider;
  }
}

JointId PhysicsWorld::AddSpringJoint(const SpringJointDesc& desc) {
  Impl& w = *impl_;
  if (!w.Body(desc.a) || (desc.b.Valid() && !w.Body(desc.b))) return {};
  uint32_t index = Impl::Allocate(w.joints, w.freeJoints);
  auto& j = w.joints[index];
  j.live = true;
  j.fixed = false;
  j.spring = desc;
  j.constraint.reset();
  return {index, j.generation};
}

JointId PhysicsWorld::AddFixedJoint(BodyId a, BodyId b) {
  Impl& w = *impl_;
  auto* ra = w.Body(a);
  auto* rb = b.Valid() ? w.Body(b) : nullptr;
  if (!ra || (b.Valid() && !rb)) return {};
  uint32_t index = Impl::Allocate(w.joints, w.freeJoints);
  auto& j = w.joints[index];
  j.live = true;
  j.fixed = true;
  j.spring = SpringJointDesc{};
  j.spring.a = a;
  j.spring.b = b;
  // Keep the pose between the two as it is now.
  const btTransform& ta = ra->rb->getWorldTransform();
  btTransform frameB = rb ? rb->rb->getWorldTransform().inverse() * ta : ta;
  btRigidBody& other = rb ? *rb->rb : btTypedConstraint::getFixedBody();
  j.constraint = std::make_unique<btFixedConstraint>(*ra->rb, other, btTransform::getIdentity(), frameB);
  w.world.addConstraint(j.constraint.get(), true);
  ra->rb->activate();
  return {index, j.generation};
}

void PhysicsWorld::RemoveJoint(JointId id) {
  if (Impl::Find(impl_->joints, id)) impl_->RemoveJointRec(id.index);
}
bool PhysicsWorld::Alive(JointId id) const { return Impl::Find(impl_->joints, id) != nullptr; }

void PhysicsWorld::SetSpring(JointId id, float spring, float damper, float minDistance, float maxDistance) {
  auto* j = Impl::Find(impl_->joints, id);
  if (!j || j->fixed) return;
  j->spring.spring = spring;
  j->spring.damper = damper;
  j->spring.minDistance = minDistance;
  j->spring.maxDistance = maxDistance;
}

WheelId PhysicsWorld::AddWheel(BodyId body, const WheelDesc& desc) {
  Impl& w = *impl_;
  if (!w.Body(body) || !(desc.radius > 0)) return {};
  uint32_t index = Impl::Allocate(w.wheels, w.freeWheels);
  auto& r = w.wheels[index];
  r.live = true;
  r.body = body.index;
  r.desc = desc;
  r.motorTorque = r.brakeTorque = r.steerDegrees = 0;
  r.lastCompression = 0;
  r.state = {};
  return {index, r.generation};
}
void PhysicsWorld::RemoveWheel(WheelId id) {
  if (Impl::Find(impl_->wheels, id)) impl_->RemoveWheelRec(id.index);
}
bool PhysicsWorld::Alive(WheelId id) const { return Impl::Find(impl_->wheels, id) != nullptr; }
void PhysicsWorld::SetWheelMotorTorque(WheelId id, float t) {
  if (auto* r = Impl::Find(impl_->wheels, id)) r->motorTorque = t;
}
void PhysicsWorld::SetWheelBrakeTorque(WheelId id, float t) {
  if (auto* r = Impl::Find(impl_->wheels, id)) r->brakeTorque = std::max(0.0f, t);
}
void PhysicsWorld::SetWheelSteerAngle(WheelId id, float degrees) {
  if (auto* r = Impl::Find(impl_->wheels, id)) r->steerDegrees = degrees;
}
float PhysicsWorld::WheelMotorTorque(WheelId id) const {
  auto* r = Impl::Find(impl_->wheels, id);
  return r ? r->motorTorque : 0.0f;
}
WheelState PhysicsWorld::GetWheelState(WheelId id) const {
  auto* r = Impl::Find(impl_->wheels, id);
  return r ? r->state : WheelState{};
}

}  // namespace sky
