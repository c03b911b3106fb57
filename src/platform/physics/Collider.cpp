/*
 * Passes colliders to PhysicsSystem and back, and builds each collider type's shape from its
 * fields and the node's scale. The shape is made at registration, so a changed field reaches the
 * world through Refresh, which unregisters the collider and registers it again.
 */
#include "platform/physics/Collider.h"

#include <algorithm>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/SphereCollider.h"
#include "platform/engine/Engine.h"

namespace sky {

void Collider::OnEnabled() { PhysicsSystem::Of(GetEngine()).Register(*this); }

void Collider::OnDisabled() {
  if (auto* system = GetEngine().FindSystem<PhysicsSystem>()) system->Unregister(*this);
  world_ = nullptr;
  id_ = {};
  body_ = nullptr;
}

RigidBody* Collider::AttachedRigidBody() const { return body_; }

void Collider::Refresh() {
  if (!IsActiveAndEnabled()) return;
  auto& system = PhysicsSystem::Of(GetEngine());
  system.Unregister(*this);
  system.Register(*this);
}

// Half extents, kept positive under a mirrored scale: size 2 at scale -3 gives 3.
ShapeDesc BoxCollider::MakeShape(Vec3 scale) const { return ShapeDesc::Box(glm::abs(size * scale) * 0.5f); }

ShapeDesc SphereCollider::MakeShape(Vec3 scale) const {
  Vec3 s = glm::abs(scale);
  return ShapeDesc::Sphere(radius * std::max({s.x, s.y, s.z}));
}

ShapeDesc CapsuleCollider::MakeShape(Vec3 scale) const {
  Vec3 s = glm::abs(scale);
  int axis = std::clamp(direction, 0, 2);
  float along = s[axis];
  // A capsule stays round, so uneven scales across its axis use the larger one: axis 1 with scale
  // (2, 5, 3) takes 3.
  float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  return ShapeDesc::Capsule(radius * across, height * along, axis);
}

ShapeDesc MeshCollider::MakeShape(Vec3 scale) const {
  auto mesh = std::make_shared<MeshData>();
  mesh->vertices.reserve(vertices.size());
  for (Vec3 v : vertices) mesh->vertices.push_back(v * scale);
  for (int i : indices) {
    // Cast to unsigned, a negative index would become a huge one, so the whole mesh is given up.
    if (i < 0) return ShapeDesc::Mesh(nullptr);
    mesh->indices.push_back(static_cast<uint32_t>(i));
  }
  return ShapeDesc::Mesh(std::move(mesh));
}

}  // namespace sky
