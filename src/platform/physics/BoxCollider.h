// A box collider: `size` along the node's axes around `center`. Solid or trigger; on a body or static.
#pragma once

#include "platform/physics/Collider.h"

namespace sky {

class BoxCollider : public Collider {
 public:
  Vec3 size{1.0f};  // = (1,1,1), metres before the node's scale

  static void Reflect(auto& r) {
    ReflectCollider(r);
    r.Field("size", &BoxCollider::size).Min(0);
  }
  ShapeDesc MakeShape(Vec3 scale) const override;
};

}  // namespace sky
