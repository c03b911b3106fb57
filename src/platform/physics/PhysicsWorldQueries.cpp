// Queries: ray and sphere casts against a layer mask, closest hit first. Compound children are judged one by one,
// so a body's triggers and ignored parts never hide what lies behind them.
#include "platform/physics/PhysicsWorldImpl.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace sky {

using namespace bullet;

// Closest hit that passes the filter; compound children are filtered one by one.
struct PhysicsWorld::Impl::RayCallback : btCollisionWorld::RayResultCallback {
  // Both pointers are borrowed: the callback lives on the stack of one cast, so the world and the
  // caller's filter outlast it.
  const Impl* w;
  const QueryFilter* f;
  uint32_t collider = kNone;
  btVector3 normal{0, 1, 0};
  RayCallback(const Impl* world, const QueryFilter* filter) : w(world), f(filter) {
    // The sub-simplex cast Bullet uses by default wobbles by millimetres against boxes; suspension reads that.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  // A coarse test of the whole object: false drops it with all its children, so the verdict on a
  // single child waits for addSingleResult.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return w->QueryMayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject), *f);
  }
  // Runs for each hit Bullet finds, in no promised order; the returned fraction becomes the new
  // limit, so later hits count only if nearer.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound, Bullet passes the child's index in m_triangleIndex; a plain convex shape
    // comes without shape info, hence -1.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    uint32_t c = w->ColliderOf(r.m_collisionObject, child);
    // A refused hit returns the old fraction unchanged. Returning its own would shorten the ray
    // and hide accepted colliders behind it.
    if (!w->QueryAccepts(c, *f)) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    collider = c;
    // A local normal needs only the object's rotation; it is a direction, so the position must
    // stay out.
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

// The sphere cast's counterpart of RayCallback, with the same filtering and shortening; it also
// keeps the contact point, which can't be worked out from the travelled distance.
struct PhysicsWorld::Impl::SweepCallback : btCollisionWorld::ConvexResultCallback {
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

std::optional<RayHit> PhysicsWorld::Impl::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                  const QueryFilter& f) const {
  float len = glm::length(direction);
  // Written as negated comparisons so that NaN is turned away along with zero and negative values,
  // before the division by len.
  if (!(len > 0) || !(maxDistance > 0)) return std::nullopt;
  Vec3 dir = direction / len;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  RayCallback cb(this, &f);
  world.rayTest(from, to, cb);
  if (cb.collider == kNone) return std::nullopt;
  RayHit hit;
  // The fraction runs along from-to, whose length is maxDistance whatever the length of direction:
  // 0.25 of 20 m is a hit at 5 m.
  hit.distance = cb.m_closestHitFraction * maxDistance;
  hit.point = origin + dir * hit.distance;
  hit.normal = glm::normalize(FromBt(cb.normal));
  hit.collider = ColliderHandle(cb.collider);
  hit.body = BodyHandle(colliders[cb.collider].body);
  hit.colliderUser = colliders[cb.collider].user;
  // A collider need not belong to a body; without a valid handle, bodies must not be indexed.
  hit.bodyUser = hit.body.Valid() ? bodies[hit.body.index].user : nullptr;
  return hit;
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
  // Both ends keep the identity rotation, so the sweep is a pure translation.
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * maxDistance));
  Impl::SweepCallback cb(&w, &filter);
  w.world.convexSweepTest(&sphere, from, to, cb);
  if (cb.collider == kNone) return std::nullopt;
  RayHit hit;
  // This is how far the sphere's centre travels, not the distance to the contact. A 0.5 m sphere
  // cast down from 10 m above flat ground with maxDistance 20 stops at fraction 0.475, so distance
  // is 9.5 while point lies on the ground.
  hit.distance = cb.m_closestHitFraction * maxDistance;
  hit.point = FromBt(cb.point);
  hit.normal = glm::normalize(FromBt(cb.normal));
  hit.collider = w.ColliderHandle(cb.collider);
  hit.body = w.BodyHandle(w.colliders[cb.collider].body);
  hit.colliderUser = w.colliders[cb.collider].user;
  hit.bodyUser = hit.body.Valid() ? w.bodies[hit.body.index].user : nullptr;
  return hit;
}

}  // namespace sky
