// Private to the physics world's .cpp files: the records behind the handles, the Bullet objects and the helpers
// the topic files share (bodies, colliders, joints and wheels, queries, contacts and triggers). Small lookups stay
// inline here because the broad phase and the ray callbacks call them for every candidate pair.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsWorld.h"

namespace sky::bullet {

inline constexpr uint32_t kNone = 0xffffffffu;
// What a Bullet collision object stands for, kept in its user index 2.
inline constexpr int kKindBody = 1;
inline constexpr int kKindCollider = 2;

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }
inline Pose FromBt(const btTransform& t) { return {FromBt(t.getOrigin()), FromBt(t.getRotation())}; }

inline bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

}  // namespace sky::bullet

namespace sky {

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
    uint32_t body = bullet::kNone;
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
    uint32_t body = bullet::kNone;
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
    uint32_t body = bullet::kNone;
    bool dynamic = false;
    bool trigger = false;
  };

  // Bullet's default pools (4096 contact manifolds and algorithms) are written through when made, 4 MB resident
  // for a world that keeps a few dozen contacts; past a smaller pool Bullet takes more from the heap as needed.
  static btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
  }
  btDefaultCollisionConfiguration config{SmallPools()};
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

  Impl();
  ~Impl();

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
    return index == bullet::kNone ? BodyId{} : BodyId{index, bodies[index].generation};
  }
  ColliderId ColliderHandle(uint32_t index) const { return {index, colliders[index].generation}; }

  ObjectInfo Info(const btCollisionObject* o) const {
    ObjectInfo info;
    if (o->getUserIndex2() == bullet::kKindBody) {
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
    if (a.body != bullet::kNone && a.body == b.body) return false;
    if (!(layerTable[a.layer] & (1u << b.layer))) return false;
    if (a.dynamic || b.dynamic) return true;
    bool moving = a.body != bullet::kNone || b.body != bullet::kNone;
    return (a.trigger || b.trigger) && moving;
  }

  // The collider behind one side of a manifold point or query hit; `child` is the compound child index.
  uint32_t ColliderOf(const btCollisionObject* o, int child) const {
    if (o->getUserIndex2() != bullet::kKindBody) return static_cast<uint32_t>(o->getUserIndex());
    const BodyRec& b = bodies[o->getUserIndex()];
    if (child < 0 || child >= b.compound->getNumChildShapes()) return bullet::kNone;
    return static_cast<uint32_t>(b.compound->getChildShape(child)->getUserIndex());
  }

  bool QueryAccepts(uint32_t collider, const QueryFilter& f) const {
    if (collider == bullet::kNone) return false;
    const ColliderRec& c = colliders[collider];
    if (c.trigger && !f.hitTriggers) return false;
    if (f.ignoreBody.Valid() && c.body == f.ignoreBody.index && bodies[c.body].generation == f.ignoreBody.generation)
      return false;
    return (f.layerMask & (1u << c.layer)) != 0;
  }

  bool QueryMayAccept(const btCollisionObject* o, const QueryFilter& f) const {
    if (o->getUserIndex2() == bullet::kKindBody) {
      uint32_t index = static_cast<uint32_t>(o->getUserIndex());
      return !(f.ignoreBody.Valid() && f.ignoreBody.index == index);
    }
    return QueryAccepts(static_cast<uint32_t>(o->getUserIndex()), f);
  }

  void RefilterObject(btCollisionObject* o) {
    if (o->getBroadphaseHandle())
      world.getPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), &dispatcher);
  }

  Vec3 PointVelocity(uint32_t body, const btVector3& point) const {
    if (body == bullet::kNone) return Vec3(0.0f);
    const btRigidBody& rb = *bodies[body].rb;
    return bullet::FromBt(rb.getVelocityInLocalPoint(point - rb.getCenterOfMassPosition()));
  }

  // How much a unit impulse along dir at rel (from the centre of mass) changes the point's speed along dir.
  static float EffectiveInverseMass(const btRigidBody& rb, const btVector3& rel, const btVector3& dir) {
    btVector3 arm = rel.cross(dir);
    return rb.getInvMass() + arm.dot(rb.getInvInertiaTensorWorld() * arm);
  }

  static float EffectiveMass(const btRigidBody& rb, const btVector3& rel, const btVector3& dir) {
    float inv = EffectiveInverseMass(rb, rel, dir);
    return inv > 0 ? 1.0f / inv : 0.0f;
  }

  // Bullet damps by (1 - d)^step; pick d so a step divides the velocity by (1 + step x drag).
  static float DampingFor(float drag, float step) {
    if (drag <= 0) return 0;
    return std::clamp(1.0f - std::pow(1.0f + step * drag, -1.0f / step), 0.0f, 1.0f);
  }

  // Bodies (PhysicsWorldBodies.cpp).
  void UpdateMass(BodyRec& b);
  void ApplyFlags(BodyRec& b);
  void SyncAttachedTriggers(BodyRec& b);

  // Colliders (PhysicsWorldColliders.cpp).
  void RemoveColliderRec(uint32_t index);

  // Joints and wheels (PhysicsWorldJoints.cpp).
  void RemoveJointRec(uint32_t index);
  void RemoveWheelRec(uint32_t index);
  void ApplySprings(float step);
  int WheelsOn(uint32_t body) const;
  void ApplyWheels(float step);

  // Queries (PhysicsWorldQueries.cpp).
  struct RayCallback;
  struct SweepCallback;
  std::optional<RayHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, const QueryFilter& f) const;

  // Contacts and triggers (PhysicsWorldContacts.cpp).
  void GatherEvents();
};

}  // namespace sky
