// A static triangle-mesh collider: vertices in the node's frame and three indices per triangle. Only
// static (no RigidBody above it), or a trigger.
#pragma once

#include <vector>

#include "platform/physics/Collider.h"

namespace sky {

class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;  // metres before the node's scale
  std::vector<int> indices;    // three per triangle, each < vertices.size()

  static void Reflect(auto& r) {
    ReflectCollider(r);
    r.Field("vertices", &MeshCollider::vertices);
    r.Field("indices", &MeshCollider::indices);
  }
  ShapeDesc MakeShape(Vec3 scale) const override;
};

}  // namespace sky
