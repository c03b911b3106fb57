// Contacts and triggers: after each step the manifolds become trigger-volume events (enter, stay, leave, by a
// diff against the last step's pairs) and contact events with their points, both sorted by collider ids.
#include "platform/physics/PhysicsWorldImpl.h"

#include <tuple>

namespace sky {

using namespace bullet;

namespace {

// Manifold points closer than this count as touching (Bullet keeps points a little beyond contact).
constexpr float kTouchDistance = 0.01f;

}  // namespace

void PhysicsWorld::Impl::GatherEvents() {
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

std::span<const VolumeEvent> PhysicsWorld::VolumeEvents() const { return impl_->volumeEvents; }
std::span<const ContactEvent> PhysicsWorld::ContactEvents() const { return impl_->contactEvents; }
std::span<const ContactPoint> PhysicsWorld::ContactPoints() const { return impl_->contactPoints; }

}  // namespace sky
