// A capsule collider around `center`: `height` end to end (caps included) along `direction` (0 x, 1 y, 2 z).
#pragma once

#include "platform/physics/Collider.h"

namespace sky {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;  // = 0.5, metres
  float height = 2.0f;  // = 2, metres, caps included
  int direction = 1;    // = 1 (y); 0 x, 2 z

  static void Reflect(auto& r) {
    ReflectCollider(r);
    r.Field("radius", &CapsuleCollider::radius).Min(0);
    r.Field("height", &CapsuleCollider::height).Min(0);
    r.Field("direction", &CapsuleCollider::direction).Range(0, 2);
  }
  ShapeDesc MakeShape(Vec3 scale) const override;
};

}  // namespace sky
