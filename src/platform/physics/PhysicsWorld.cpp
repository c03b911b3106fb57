// The world as a whole: setting up Bullet, one step (springs and wheels push, Bullet steps once, drag and the
// angular cap apply, events are gathered) and the layer table.
#include "platform/physics/PhysicsWorldImpl.h"

#include <cassert>

namespace sky {

using namespace bullet;

PhysicsWorld::Impl::Impl() {
  for (auto& row : layerTable) row = kAllLayers;
  filter.world = this;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setGravity(btVector3(0, -kStandardGravity, 0));
  // With this off, Bullet refreshes bounds in a step only for active objects, so whatever is moved
  // by hand needs its own updateSingleAabb.
  world.setForceUpdateAllAabbs(false);
}

// Bullet's world keeps raw pointers to objects the records own, so they are taken out first,
// constraints ahead of the bodies they link.
PhysicsWorld::Impl::~Impl() {
  for (auto& j : joints)
    if (j.live && j.constraint) world.removeConstraint(j.constraint.get());
  for (auto& c : colliders)
    if (c.live && c.object) world.removeCollisionObject(c.object.get());
  for (auto& b : bodies)
    if (b.live) world.removeRigidBody(b.rb.get());
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float step) {
  Impl& w = *impl_;
  // Written this way the test also turns away NaN; the last step's events and the step count stay
  // as they were.
  if (!(step > 0)) return;
  for (auto& b : w.bodies) {
    if (!b.live) continue;
    b.preStepVelocity = b.rb->getLinearVelocity();
    // Damping depends on the step length, so it is converted again only when that changes; the
    // reset value -1 never matches a positive step.
    if (b.dampingStep != step) {
      b.rb->setDamping(Impl::DampingFor(b.drag, step), Impl::DampingFor(b.angularDrag, step));
      b.dampingStep = step;
    }
  }
  w.ApplySprings(step);
  w.ApplyWheels(step);
  // With 0 substeps Bullet advances by exactly `step` instead of saving up time for fixed ticks,
  // then clears the accumulated forces.
  w.world.stepSimulation(step, 0, step);
  for (auto& b : w.bodies) {
    if (!b.live) continue;
    btVector3 av = b.rb->getAngularVelocity();
    float speed = av.length();
    // Scaling keeps the spin axis: at a cap of 7, a speed of 14 is multiplied by 0.5.
    if (speed > b.maxAngularSpeed && speed > 0) b.rb->setAngularVelocity(av * (b.maxAngularSpeed / speed));
    if (!b.colliders.empty()) w.SyncAttachedTriggers(b);
  }
  w.GatherEvents();
  w.steps++;
}

uint64_t PhysicsWorld::StepCount() const { return impl_->steps; }

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  assert(ValidLayer(a) && ValidLayer(b) && "layers are 0-31");
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  Impl& w = *impl_;
  if (collide) {
    // Both rows change together, so LayersCollide can read just one: layers 3 and 5 use bit 5 of
    // row 3 and bit 3 of row 5.
    w.layerTable[a] |= 1u << b;
    w.layerTable[b] |= 1u << a;
  } else {
    w.layerTable[a] &= ~(1u << b);
    w.layerTable[b] &= ~(1u << a);
  }
  // Pairs found under the old table must be judged again.
  auto& objects = w.world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) w.RefilterObject(objects[i]);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (impl_->layerTable[a] & (1u << b)) != 0;
}

int PhysicsWorld::BodyCount() const { return impl_->liveBodies; }
int PhysicsWorld::ColliderCount() const { return impl_->liveColliders; }

}  // namespace sky
