// Bullet behind the PhysicsWorld handles. Bodies carry a compound shape holding their solid colliders; static
// colliders and every trigger volume are plain collision objects of their own, so each has its own layer.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <tuple>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

namespace sky {

ShapeDesc ShapeDesc::Box(Vec3 halfExtents) {
  ShapeDesc s;
  s.type = ShapeType::Box;
  s.halfExtents = halfExtents;
  return s;
}
ShapeDesc ShapeDesc::Sphere(float radius) {
  ShapeDesc s;
  s.type = ShapeType::Sphere;
  s.radius = radius;
  return s;
}
ShapeDesc ShapeDesc::Capsule(float radius, float height, int axis) {
  ShapeDesc s;
  s.type = ShapeType::Capsule;
  s.radius = radius;
  s.height = height;
  s.axis = axis;
  return s;
}
ShapeDesc ShapeDesc::Mesh(std::shared_ptr<const MeshData> mesh) {
  ShapeDesc s;
  s.type = ShapeType::Mesh;
  s.mesh = std::move(mesh);
  return s;
}
ShapeDesc ShapeDesc::HeightField(std::shared_ptr<const HeightFieldData> heights) {
  ShapeDesc s;
  s.type = ShapeType::HeightField;
  s.heightField = std::move(heights);
  return s;
}

namespace {

constexpr uint32_t kNone = 0xffffffffu;
// What a Bullet collision object stands for, kept in its user index 2.
constexpr int kKindBody = 1;
constexpr int kKindCollider = 2;
// Manifold points closer than this count as touching (Bullet keeps points a little beyond contact).
constexpr float kTouchDistance = 0.01f;
// Share of a wheel's slip its grip may take out in one step; a body's wheels all push at once, so each takes half.
constexpr float kGripResponse = 0.5f;

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }
Pose FromBt(const btTransform& t) { return {FromBt(t.getOrigin()), FromBt(t.getRotation())}; }

bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

}  // namespace

struct PhysicsWorld::Impl {
  struct BodyRec {
    uint32_t generation = 1;
    bool live = false;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    float mass = 1, drag = 0, angularDrag = 0.05f, maxAngularSpeed = 7;
    bool useGravity = true, kinematic = false;
    uint8_t locks = 0;
    int layer = 0;
    void* user = nullptr;
    std::vector<uint32_t> colliders;  // attached, solid and trigger
    btVector3 preStepVelocity{0, 0, 0};
    float dampingStep = -1;  // step length the Bullet damping was last derived for
  };
  struct ColliderRec {
    uint32_t generation = 1;
    bool live = false;
    uint32_t body = kNone;
    ShapeType type = ShapeType::Box;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::shared_ptr<const MeshData> mesh;
    std::shared_ptr<const HeightFieldData> heights;
    std::unique_ptr<btCollisionObject> object;  // static and trigger colliders
    Pose pose;
    btTransform offset = btTransform::getIdentity();  // shape frame inside the collider frame
    bool trigger = false;
    int layer = 0;
    void* user = nullptr;
  };
  struct JointRec {
    uint32_t generation = 1;
    bool live = false;
    bool fixed = false;
    SpringJointDesc spring;
    std::unique_ptr<btTypedConstraint> constraint;
  };
  struct WheelRec {
    uint32_t generation = 1;
    bool live = false;
    uint32_t body = kNone;
    WheelDesc desc;
    float motorTorque = 0, brakeTorque = 0, steerDegrees = 0;
    float lastCompression = 0;
    WheelState state;
  };

  // Only pairs that can matter reach the narrow phase: the layer table, nothing within one body, and at least
  // one moving side (static-static never; a trigger needs a body on one side).
  struct Filter : btOverlapFilterCallback {
    const Impl* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      return world->PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
  };

  struct ObjectInfo {
    int layer = 0;
    uint32_t body = kNone;
    bool dynamic = false;
    bool trigger = false;
  };

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  Filter filter;
  uint32_t layerTable[kLayerCount];

  std::vector<BodyRec> bodies;
  std::vector<ColliderRec> colliders;
  std::vector<JointRec> joints;
  std::vector<WheelRec> wheels;
  std::vector<uint32_t> freeBodies, freeColliders, freeJoints, freeWheels;
  int liveBodies = 0, liveColliders = 0;
  uint64_t steps = 0;

  std::vector<VolumeEvent> volumeEvents;
  std::vector<ContactEvent> contactEvents;
  std::vector<ContactPoint> contactPoints;
  std::vector<std::pair<ColliderId, ColliderId>> volumePairs, lastVolumePairs;  // (volume, other), sorted
  std::vector<std::pair<ColliderId, ColliderId>> lastContactPairs;              // (a, b), sorted

  Impl() {
    for (auto& row : layerTable) row = kAllLayers;
    filter.world = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0, -kStandardGravity, 0));
    world.setForceUpdateAllAabbs(false);
  }

  ~Impl() {
    for (auto& j : joints)
      if (j.live && j.constraint) world.removeConstraint(j.constraint.get());
    for (auto& c : colliders)
      if (c.live && c.object) world.removeCollisionObject(c.object.get());
    for (auto& b : bodies)
      if (b.live) world.removeRigidBody(b.rb.get());
  }

  template <class Rec>
  static uint32_t Allocate(std::vector<Rec>& recs, std::vector<uint32_t>& free) {
    if (!free.empty()) {
      uint32_t index = free.back();
      free.pop_back();
      return index;
    }
    recs.emplace_back();
    return static_cast<uint32_t>(recs.size() - 1);
  }

  template <class Rec, class Id>
  static Rec* Find(std::vector<Rec>& recs, Id id) {
    if (id.index >= recs.size()) return nullptr;
    Rec& r = recs[id.index];
    return (r.live && r.generation == id.generation) ? &r : nullptr;
  }
  template <class Rec, class Id>
  static const Rec* Find(const std::vector<Rec>& recs, Id id) {
    if (id.index >= recs.size()) return nullptr;
    const Rec& r = recs[id.index];
    return (r.live && r.generation == id.generation) ? &r : nullptr;
  }

  BodyRec* Body(BodyId id) { return Find(bodies, id); }
  const BodyRec* Body(BodyId id) const { return Find(bodies, id); }
  ColliderRec* Collider(ColliderId id) { return Find(colliders, id); }
  const ColliderRec* Collider(ColliderId id) const { return Find(colliders, id); }
  BodyId BodyHandle(uint32_t index) const {
    return index == kNone ? BodyId{} : BodyId{index, bodies[index].generation};
  }
  ColliderId ColliderHandle(uint32_t index) const { return {index, colliders[index].generation}; }

  ObjectInfo Info(const btCollisionObject* o) const {
    ObjectInfo info;
    if (o->getUserIndex2() == kKindBody) {
      const BodyRec& b = bodies[o->getUserIndex()];
      info.layer = b.layer;
      info.body = static_cast<uint32_t>(o->getUserIndex());
      info.dynamic = !b.kinematic;
    } else {
      const ColliderRec& c = colliders[o->getUserIndex()];
      info.layer = c.layer;
      info.body = c.body;
      info.trigger = c.trigger;
    }
    return info;
  }

  bool PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) const {
    ObjectInfo a = Info(o0), b = Info(o1);
    if (a.body != kNone && a.body == b.body) return false;
    if (!(layerTable[a.layer] & (1u << b.layer))) return false;
    if (a.dynamic || b.dynamic) return true;
    bool moving = a.body != kNone || b.body != kNone;
    return (a.trigger || b.trigger) && moving;
  }

  // The collider behind one side of a manifold point or query hit; `child` is the compound child index.
  uint32_t ColliderOf(const btCollisionObject* o, int child) const {
    if (o->getUserIndex2() != kKindBody) return static_cast<uint32_t>(o->getUserIndex());
    const BodyRec& b = bodies[o->getUserIndex()];
    if (child < 0 || child >= b.compound->getNumChildShapes()) return kNone;
    return static_cast<uint32_t>(b.compound->getChildShape(child)->getUserIndex());
  }

  bool QueryAccepts(uint32_t collider, const QueryFilter& f) const {
    if (collider == kNone) return false;
    const ColliderRec& c = colliders[collider];
    if (c.trigger && !f.hitTriggers) return false;
    if (f.ignoreBody.Valid() && c.body == f.ignoreBody.index && bodies[c.body].generation == f.ignoreBody.generation)
      return false;
    return (f.layerMask & (1u << c.layer)) != 0;
  }

  bool QueryMayAccept(const btCollisionObject* o, const QueryFilter& f) const {
    if (o->getUserIndex2() == kKindBody) {
      uint32_t index = static_cast<uint32_t>(o->getUserIndex());
      return !(f.ignoreBody.Valid() && f.ignoreBody.index == index);
    }
    return QueryAccepts(static_cast<uint32_t>(o->getUserIndex()), f);
  }

  void RefilterObject(btCollisionObject* o) {
    if (o->getBroadphaseHandle())
      world.getPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), &dispatcher);
  }

  // Inertia from the solid colliders; a body without any behaves like a small solid ball.
  void UpdateMass(BodyRec& b) {
    btVector3 inertia(0, 0, 0);
    float mass = b.kinematic ? 0.0f : b.mass;
    if (mass > 0) {
      if (b.compound->getNumChildShapes() > 0) {
        b.compound->calculateLocalInertia(mass, inertia);
      } else {
        float i = 0.4f * mass * 0.25f;
        inertia = btVector3(i, i, i);
      }
    }
    b.rb->setMassProps(mass, inertia);
    b.rb->updateInertiaTensor();
  }

  void ApplyFlags(BodyRec& b) {
    btRigidBody& rb = *b.rb;
    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(b.useGravity && !b.kinematic ? btVector3(0, -kStandardGravity, 0) : btVector3(0, 0, 0));
    rb.forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    auto factor = [&](uint8_t x, uint8_t y, uint8_t z) {
      return btVector3((b.locks & x) ? 0.f : 1.f, (b.locks & y) ? 0.f : 1.f, (b.locks & z) ? 0.f : 1.f);
    };
    rb.setLinearFactor(factor(LockPositionX, LockPositionY, LockPositionZ));
    rb.setAngularFactor(factor(LockRotationX, LockRotationY, LockRotationZ));
    UpdateMass(b);
  }

  // Bullet damps by (1 - d)^step; pick d so a step divides the velocity by (1 + step x drag).
  static float DampingFor(float drag, float step) {
    if (drag <= 0) return 0;
    return std::clamp(1.0f - std::pow(1.0f + step * drag, -1.0f / step), 0.0f, 1.0f);
  }

  void SyncAttachedTriggers(BodyRec& b) {
    const btTransform& t = b.rb->getWorldTransform();
    for (uint32_t ci : b.colliders) {
      ColliderRec& c = colliders[ci];
      if (!c.object) continue;
      c.object->setWorldTransform(t * ToBt(c.pose) * c.offset);
      world.updateSingleAabb(c.object.get());
    }
  }

  void RemoveColliderRec(uint32_t index) {
    ColliderRec& c = colliders[index];
    if (c.object) {
      world.removeCollisionObject(c.object.get());
    } else if (c.body != kNone) {
      BodyRec& b = bodies[c.body];
      b.compound->removeChildShape(c.shape.get());
      UpdateMass(b);
      RefilterObject(b.rb.get());
      world.updateSingleAabb(b.rb.get());
    }
    if (c.body != kNone) {
      auto& list = bodies[c.body].colliders;
      list.erase(std::remove(list.begin(), list.end(), index), list.end());
    }
    c.object.reset();
    c.shape.reset();
    c.meshArray.reset();
    c.mesh.reset();
    c.heights.reset();
    c.live = false;
    c.generation++;
    c.body = kNone;
    c.user = nullptr;
    freeColliders.push_back(index);
    liveColliders--;
  }

  void RemoveJointRec(uint32_t index) {
    JointRec& j = joints[index];
    if (j.constraint) world.removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.live = false;
    j.generation++;
    freeJoints.push_back(index);
  }

  void RemoveWheelRec(uint32_t index) {
    WheelRec& w = wheels[index];
    w.live = false;
    w.generation++;
    freeWheels.push_back(index);
  }

  Vec3 PointVelocity(uint32_t body, const btVector3& point) const {
    if (body == kNone) return Vec3(0.0f);
    const btRigidBody& rb = *bodies[body].rb;
    return FromBt(rb.getVelocityInLocalPoint(point - rb.getCenterOfMassPosition()));
  }

  void ApplySprings(float step) {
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

  // Closest hit that passes the filter; compound children are filtered one by one.
  struct RayCallback : btCollisionWorld::RayResultCallback {
    const Impl* w;
    const QueryFilter* f;
    uint32_t collider = kNone;
    btVector3 normal{0, 1, 0};
    RayCallback(const Impl* world, const QueryFilter* filter) : w(world), f(filter) {
      // The sub-simplex cast Bullet uses by default wobbles by millimetres against boxes; suspension reads that.
      m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return w->QueryMayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject), *f);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      uint32_t c = w->ColliderOf(r.m_collisionObject, child);
      if (!w->QueryAccepts(c, *f)) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      collider = c;
      normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  };

  struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const Impl* w;
    const QueryFilter* f;
    uint32_t collider = kNone;
    const btCollisionObject* object = nullptr;
    btVector3 normal{0, 1, 0}, point{0, 0, 0};
    SweepCallback(const Impl* world, const QueryFilter* filter) : w(world), f(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return w->QueryMayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject), *f);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      uint32_t c = w->ColliderOf(r.m_hitCollisionObject, child);
      if (!w->QueryAccepts(c, *f)) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      object = r.m_hitCollisionObject;
      collider = c;
      normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      point = r.m_hitPointLocal;  // Bullet reports the sweep's hit point in world space
      return r.m_hitFraction;
    }
  };

  std::optional<RayHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, const QueryFilter& f) const;

  // Mass felt by a push along `dir` at offset `rel` from the centre of mass.
  // How much a unit impulse along dir at rel (from the centre of mass) changes the point's speed along dir.
  static float EffectiveInverseMass(const btRigidBody& rb, const btVector3& rel, const btVector3& dir) {
    btVector3 arm = rel.cross(dir);
    return rb.getInvMass() + arm.dot(rb.getInvInertiaTensorWorld() * arm);
  }

  static float EffectiveMass(const btRigidBody& rb, const btVector3& rel, const btVector3& dir) {
    float inv = EffectiveInverseMass(rb, rel, dir);
    return inv > 0 ? 1.0f / inv : 0.0f;
  }

  int WheelsOn(uint32_t body) const {
    int n = 0;
    for (const WheelRec& w : wheels) n += (w.live && w.body == body) ? 1 : 0;
    return n;
  }

  void ApplyWheels(float step) {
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

  void GatherEvents() {
    volumeEvents.clear();
    contactEvents.clear();
    contactPoints.clear();
    volumePairs.clear();

    struct RawPoint {
      ColliderId a, b;
      ContactPoint point;
    };
    std::vector<RawPoint> raw;
    int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
      btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
      int n = man->getNumContacts();
      if (n == 0) continue;
      const btCollisionObject* o0 = man->getBody0();
      const btCollisionObject* o1 = man->getBody1();
      ObjectInfo i0 = Info(o0), i1 = Info(o1);
      for (int p = 0; p < n; ++p) {
        const btManifoldPoint& pt = man->getContactPoint(p);
        uint32_t c0 = ColliderOf(o0, pt.m_index0), c1 = ColliderOf(o1, pt.m_index1);
        if (c0 == kNone || c1 == kNone) continue;
        if (i0.trigger || i1.trigger) {
          if (pt.getDistance() > 0) continue;
          if (i0.trigger) volumePairs.emplace_back(ColliderHandle(c0), ColliderHandle(c1));
          if (i1.trigger) volumePairs.emplace_back(ColliderHandle(c1), ColliderHandle(c0));
          continue;
        }
        if (pt.getDistance() > kTouchDistance) continue;
        RawPoint r;
        bool swap = c1 < c0;
        r.a = ColliderHandle(swap ? c1 : c0);
        r.b = ColliderHandle(swap ? c0 : c1);
        r.point.point = FromBt(swap ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
        r.point.normal = FromBt(swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
        r.point.separation = pt.getDistance();
        raw.push_back(r);
      }
    }

    // Trigger pairs: diff against the last step.
    std::sort(volumePairs.begin(), volumePairs.end());
    volumePairs.erase(std::unique(volumePairs.begin(), volumePairs.end()), volumePairs.end());
    auto now = volumePairs.begin();
    auto before = lastVolumePairs.begin();
    while (now != volumePairs.end() || before != lastVolumePairs.end()) {
      if (before == lastVolumePairs.end() || (now != volumePairs.end() && *now < *before)) {
        volumeEvents.push_back({VolumeEventKind::Enter, now->first, now->second});
        ++now;
      } else if (now == volumePairs.end() || *before < *now) {
        // A pair whose collider was removed ends silently: there is nobody left to tell about it.
        if (Collider(before->first) && Collider(before->second))
          volumeEvents.push_back({VolumeEventKind::Leave, before->first, before->second});
        ++before;
      } else {
        volumeEvents.push_back({VolumeEventKind::Stay, now->first, now->second});
        ++now;
        ++before;
      }
    }
    std::swap(volumePairs, lastVolumePairs);

    // Contacts: one event per touching pair, with all its points.
    std::stable_sort(raw.begin(), raw.end(), [](const RawPoint& x, const RawPoint& y) {
      return std::tie(x.a, x.b) < std::tie(y.a, y.b);
    });
    std::vector<std::pair<ColliderId, ColliderId>> pairs;
    for (size_t i = 0; i < raw.size();) {
      size_t j = i;
      ContactEvent e;
      e.a = raw[i].a;
      e.b = raw[i].b;
      e.bodyA = BodyHandle(colliders[e.a.index].body);
      e.bodyB = BodyHandle(colliders[e.b.index].body);
      Vec3 va = e.bodyA.Valid() ? FromBt(bodies[e.bodyA.index].preStepVelocity) : Vec3(0.0f);
      Vec3 vb = e.bodyB.Valid() ? FromBt(bodies[e.bodyB.index].preStepVelocity) : Vec3(0.0f);
      e.relativeVelocity = va - vb;
      e.firstPoint = static_cast<uint32_t>(contactPoints.size());
      for (; j < raw.size() && raw[j].a == e.a && raw[j].b == e.b; ++j) contactPoints.push_back(raw[j].point);
      e.pointCount = static_cast<uint32_t>(j - i);
      e.first = !std::binary_search(lastContactPairs.begin(), lastContactPairs.end(), std::make_pair(e.a, e.b));
      contactEvents.push_back(e);
      pairs.emplace_back(e.a, e.b);
      i = j;
    }
    lastContactPairs = std::move(pairs);
  }
};

std::optional<RayHit> PhysicsWorld::Impl::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                  const QueryFilter& f) const {
  float len = glm::length(direction);
  if (!(len > 0) || !(maxDistance > 0)) return std::nullopt;
  Vec3 dir = direction / len;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  RayCallback cb(this, &f);
  world.rayTest(from, to, cb);
  if (cb.collider == kNone) return std::nullopt;
  RayHit hit;
  hit.distance = cb.m_closestHitFraction * maxDistance;
  hit.point = origin + dir * hit.distance;
  hit.normal = glm::normalize(FromBt(cb.normal));
  hit.collider = ColliderHandle(cb.collider);
  hit.body = BodyHandle(colliders[cb.collider].body);
  hit.colliderUser = colliders[cb.collider].user;
  hit.bodyUser = hit.body.Valid() ? bodies[hit.body.index].user : nullptr;
  return hit;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float step) {
  Impl& w = *impl_;
  if (!(step > 0)) return;
  for (auto& b : w.bodies) {
    if (!b.live) continue;
    b.preStepVelocity = b.rb->getLinearVelocity();
    if (b.dampingStep != step) {
      b.rb->setDamping(Impl::DampingFor(b.drag, step), Impl::DampingFor(b.angularDrag, step));
      b.dampingStep = step;
    }
  }
  w.ApplySprings(step);
  w.ApplyWheels(step);
  w.world.stepSimulation(step, 0, step);
  for (auto& b : w.bodies) {
    if (!b.live) continue;
    btVector3 av = b.rb->getAngularVelocity();
    float speed = av.length();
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

BodyId PhysicsWorld::AddBody(const BodyDesc& desc) {
  Impl& w = *impl_;
  assert(desc.mass > 0 && ValidLayer(desc.layer));
  uint32_t index = Impl::Allocate(w.bodies, w.freeBodies);
  auto& b = w.bodies[index];
  b.live = true;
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
  btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, b.compound.get());
  info.m_startWorldTransform = ToBt(desc.pose);
  b.rb = std::make_unique<btRigidBody>(info);
  b.rb->setUserIndex(static_cast<int>(index));
  b.rb->setUserIndex2(kKindBody);
  w.ApplyFlags(b);
  w.world.addRigidBody(b.rb.get());
  w.liveBodies++;
  return {index, b.generation};
}

void PhysicsWorld::RemoveBody(BodyId id) {
  Impl& w = *impl_;
  auto* b = w.Body(id);
  if (!b) return;
  for (uint32_t j = 0; j < w.joints.size(); ++j) {
    auto& jr = w.joints[j];
    if (jr.live && (jr.spring.a == id || jr.spring.b == id)) w.RemoveJointRec(j);
  }
  for (uint32_t i = 0; i < w.wheels.size(); ++i)
    if (w.wheels[i].live && w.wheels[i].body == id.index) w.RemoveWheelRec(i);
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
  b->rb->setInterpolationWorldTransform(t);
  b->rb->activate(true);
  w.world.updateSingleAabb(b->rb.get());
  w.SyncAttachedTriggers(*b);
}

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
    b->dampingStep = -1;
  }
}
void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
  if (auto* b = impl_->Body(id)) {
    b->useGravity = useGravity;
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
  if (kinematic) {
    b->rb->setLinearVelocity(btVector3(0, 0, 0));
    b->rb->setAngularVelocity(btVector3(0, 0, 0));
  }
  w.ApplyFlags(*b);
  b->rb->setInterpolationWorldTransform(b->rb->getWorldTransform());
  w.world.addRigidBody(b->rb.get());
}
void PhysicsWorld::SetMaxAngularSpeed(BodyId id, float r) {
  if (auto* b = impl_->Body(id)) b->maxAngularSpeed = std::max(0.0f, r);
}
void PhysicsWorld::SetAxisLocks(BodyId id, uint8_t locks) {
  if (auto* b = impl_->Body(id)) {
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
  return b && b->rb->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::AddForce(BodyId id, Vec3 force, ForceMode mode, Space space) {
  auto* b = impl_->Body(id);
  if (!b || b->kinematic) return;
  btRigidBody& rb = *b->rb;
  btVector3 f = ToBt(force);
  if (space == Space::Local) f = rb.getWorldTransform().getBasis() * f;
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

void PhysicsWorld::AddExplosionForce(BodyId id, float force, Vec3 centre, float radius, float upwards,
                                     ForceMode mode) {
  auto* b = impl_->Body(id);
  if (!b || b->kinematic || !(radius > 0)) return;
  Vec3 at = FromBt(b->rb->getCenterOfMassPosition());
  Vec3 from = centre - Vec3(0.0f, upwards, 0.0f);
  Vec3 d = at - from;
  float distance = glm::length(d);
  if (glm::length(at - centre) > radius) return;
  Vec3 dir = distance > 1e-6f ? d / distance : Vec3(0.0f, 1.0f, 0.0f);
  float falloff = 1.0f - std::min(glm::length(at - centre) / radius, 1.0f);
  AddForce(id, dir * (force * falloff), mode);
}

ColliderId PhysicsWorld::AddCollider(BodyId bodyId, const ShapeDesc& shape, const ColliderDesc& desc) {
  Impl& w = *impl_;
  Impl::BodyRec* body = nullptr;
  if (bodyId.Valid()) {
    body = w.Body(bodyId);
    assert(body && "collider added to a removed body");
    if (!body) return {};
  }
  bool concave = shape.type == ShapeType::Mesh || shape.type == ShapeType::HeightField;
  assert(!(concave && body && !desc.trigger) && "meshes and height fields are static only");
  if (concave && body) return {};
  assert(ValidLayer(desc.layer));

  std::unique_ptr<btCollisionShape> s;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  btTransform offset = btTransform::getIdentity();
  switch (shape.type) {
    case ShapeType::Box:
      s = std::make_unique<btBoxShape>(ToBt(glm::max(shape.halfExtents, Vec3(1e-3f))));
      break;
    case ShapeType::Sphere:
      s = std::make_unique<btSphereShape>(std::max(shape.radius, 1e-3f));
      break;
    case ShapeType::Capsule: {
      float r = std::max(shape.radius, 1e-3f);
      float cylinder = std::max(shape.height - 2.0f * r, 0.0f);
      if (shape.axis == 0) s = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (shape.axis == 2) s = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      else s = std::make_unique<btCapsuleShape>(r, cylinder);
      break;
    }
    case ShapeType::Mesh: {
      const MeshData* m = shape.mesh.get();
      if (!m || m->indices.size() < 3 || m->vertices.empty()) return {};
      for (uint32_t i : m->indices)
        if (i >= m->vertices.size()) return {};
      btIndexedMesh part;
      part.m_numTriangles = static_cast<int>(m->indices.size() / 3);
      part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m->indices.data());
      part.m_triangleIndexStride = 3 * sizeof(uint32_t);
      part.m_numVertices = static_cast<int>(m->vertices.size());
      part.m_vertexBase = reinterpret_cast<const unsigned char*>(m->vertices.data());
      part.m_vertexStride = sizeof(Vec3);
      part.m_indexType = PHY_INTEGER;
      part.m_vertexType = PHY_FLOAT;
      meshArray = std::make_unique<btTriangleIndexVertexArray>();
      meshArray->addIndexedMesh(part, PHY_INTEGER);
      s = std::make_unique<btBvhTriangleMeshShape>(meshArray.get(), true);
      break;
    }
    case ShapeType::HeightField: {
      const HeightFieldData* h = shape.heightField.get();
      if (!h || h->columns < 2 || h->rows < 2 || h->heights.size() != size_t(h->columns) * size_t(h->rows))
        return {};
      auto [lo, hi] = std::minmax_element(h->heights.begin(), h->heights.end());
      float minH = *lo, maxH = std::max(*hi, *lo + 1e-3f);
      // Quads split along their (0,0)-(1,1) diagonal, as the terrain renderer draws them, so what is hit is what
      // is seen (Bullet's default is the other diagonal).
      auto hf = std::make_unique<btHeightfieldTerrainShape>(h->columns, h->rows, h->heights.data(), minH, maxH, 1,
                                                            true);
      hf->setLocalScaling(btVector3(h->spacingX, 1.0f, h->spacingZ));
      hf->buildAccelerator();
      // Bullet centres the field on its bounds; our origin is the first corner at height 0.
      offset.setOrigin(btVector3(0.5f * (h->columns - 1) * h->spacingX, 0.5f * (minH + maxH),
                                 0.5f * (h->rows - 1) * h->spacingZ));
      s = std::move(hf);
      break;
    }
  }

  uint32_t index = Impl::Allocate(w.colliders, w.freeColliders);
  body = bodyId.Valid() ? w.Body(bodyId) : nullptr;  // the collider table may have grown, bodies did not move
  auto& c = w.colliders[index];
  c.live = true;
  c.body = body ? bodyId.index : kNone;
  c.type = shape.type;
  c.pose = desc.pose;
  c.offset = offset;
  c.trigger = desc.trigger;
  c.layer = ValidLayer(desc.layer) ? desc.layer : 0;
  c.user = desc.user;
  c.mesh = shape.mesh;
  c.heights = shape.heightField;
  c.meshArray = std::move(meshArray);
  c.shape = std::move(s);
  c.shape->setUserIndex(static_cast<int>(index));

  if (body && !desc.trigger) {
    body->compound->addChildShape(ToBt(desc.pose) * offset, c.shape.get());
    w.UpdateMass(*body);
    w.RefilterObject(body->rb.get());
    w.world.updateSingleAabb(body->rb.get());
  } else {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserIndex(static_cast<int>(index));
    c.object->setUserIndex2(kKindCollider);
    int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (desc.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    c.object->setFriction(desc.friction);
    c.object->setRestitution(desc.restitution);
    btTransform t = ToBt(desc.pose) * offset;
    if (body) t = body->rb->getWorldTransform() * t;
    c.object->setWorldTransform(t);
    w.world.addCollisionObject(c.object.get());
    // Static objects sleep, so resting bodies stop costing narrow-phase work against them.
    c.object->setActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  }
  if (body) body->colliders.push_back(index);
  if (body && !desc.trigger) {
    // Friction of a compound body is per body in Bullet: the latest solid collider's values win.
    body->rb->setFriction(desc.friction);
    body->rb->setRestitution(desc.restitution);
  }
  w.liveColliders++;
  return {index, c.generation};
}

void PhysicsWorld::RemoveCollider(ColliderId id) {
  if (impl_->Collider(id)) impl_->RemoveColliderRec(id.index);
}
bool PhysicsWorld::Alive(ColliderId id) const { return impl_->Collider(id) != nullptr; }

void PhysicsWorld::SetColliderPose(ColliderId id, const Pose& pose) {
  Impl& w = *impl_;
  auto* c = w.Collider(id);
  if (!c) return;
  c->pose = pose;
  if (c->object) {
    btTransform t = ToBt(pose) * c->offset;
    if (c->body != kNone) t = w.bodies[c->body].rb->getWorldTransform() * t;
    c->object->setWorldTransform(t);
    w.world.updateSingleAabb(c->object.get());
  } else {
    auto& b = w.bodies[c->body];
    for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
      if (b.compound->getChildShape(i) == c->shape.get()) {
        b.compound->updateChildTransform(i, ToBt(pose) * c->offset);
        break;
      }
    }
    w.world.updateSingleAabb(b.rb.get());
  }
}

Pose PhysicsWorld::GetColliderWorldPose(ColliderId id) const {
  const Impl& w = *impl_;
  auto* c = w.Collider(id);
  if (!c) return {};
  btTransform t = ToBt(c->pose);
  if (c->body != kNone) t = w.bodies[c->body].rb->getWorldTransform() * t;
  return FromBt(t);
}

void PhysicsWorld::SetColliderLayer(ColliderId id, int layer) {
  assert(ValidLayer(layer));
  auto* c = impl_->Collider(id);
  if (!c || !ValidLayer(layer) || c->layer == layer) return;
  c->layer = layer;
  if (c->object) impl_->RefilterObject(c->object.get());
}
int PhysicsWorld::ColliderLayer(ColliderId id) const {
  auto* c = impl_->Collider(id);
  return c ? c->layer : 0;
}
bool PhysicsWorld::IsTrigger(ColliderId id) const {
  auto* c = impl_->Collider(id);
  return c && c->trigger;
}
BodyId PhysicsWorld::ColliderBody(ColliderId id) const {
  auto* c = impl_->Collider(id);
  return c ? impl_->BodyHandle(c->body) : BodyId{};
}
void* PhysicsWorld::ColliderUser(ColliderId id) const {
  auto* c = impl_->Collider(id);
  return c ? c->user : nullptr;
}
void PhysicsWorld::SetColliderUser(ColliderId id, void* user) {
  if (auto* c = impl_->Collider(id)) c->user = user;
}

std::optional<RayHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                            const QueryFilter& filter) const {
  return impl_->Raycast(origin, direction, maxDistance, filter);
}

std::optional<RayHit> PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                               const QueryFilter& filter) const {
  const Impl& w = *impl_;
  float len = glm::length(direction);
  if (!(len > 0) || !(maxDistance > 0) || !(radius > 0)) return std::nullopt;
  Vec3 dir = direction / len;
  btSphereShape sphere(radius);
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * maxDistance));
  Impl::SweepCallback cb(&w, &filter);
  w.world.convexSweepTest(&sphere, from, to, cb);
  if (cb.collider == kNone) return std::nullopt;
  RayHit hit;
  hit.distance = cb.m_closestHitFraction * maxDistance;
  hit.point = FromBt(cb.point);
  hit.normal = glm::normalize(FromBt(cb.normal));
  hit.collider = w.ColliderHandle(cb.collider);
  hit.body = w.BodyHandle(w.colliders[cb.collider].body);
  hit.colliderUser = w.colliders[cb.collider].user;
  hit.bodyUser = hit.body.Valid() ? w.bodies[hit.body.index].user : nullptr;
  return hit;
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

std::span<const VolumeEvent> PhysicsWorld::VolumeEvents() const { return impl_->volumeEvents; }
std::span<const ContactEvent> PhysicsWorld::ContactEvents() const { return impl_->contactEvents; }
std::span<const ContactPoint> PhysicsWorld::ContactPoints() const { return impl_->contactPoints; }
int PhysicsWorld::BodyCount() const { return impl_->liveBodies; }
int PhysicsWorld::ColliderCount() const { return impl_->liveColliders; }

}  // namespace sky
