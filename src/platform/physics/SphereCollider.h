// A sphere collider around `center`; the radius grows with the node's largest scale axis.
#pragma once

#include "platform/physics/Collider.h"

namespace sky {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // = 0.5, metres before the node's scale

  static void Reflect(auto& r) {
    ReflectCollider(r);
    r.Field("radius", &SphereCollider::radius).Min(0);
  }
  ShapeDesc MakeShape(Vec3 scale) const override;
};

}  // namespace sky
