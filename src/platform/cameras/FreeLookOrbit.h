// The shape of a free-look camera's orbit: three rings (bottom, middle, top) around the target, each a
// height and a radius. The horizontal axis picks the angle round the target, the vertical axis the height
// between the rings. Used by the FreeLookCamera component each late frame.
#pragma once

#include <glm/glm.hpp>

namespace sky {

struct OrbitRing {
  float height = 0.0f;  // metres above the target
  float radius = 1.0f;  // metres from the target's vertical axis

  static void Reflect(auto& r) {
    r.Field("height", &OrbitRing::height);
    r.Field("radius", &OrbitRing::radius).Min(0);
  }
};

struct FreeLookOrbit {
  OrbitRing top{8.0f, 6.0f};
  OrbitRing middle{3.0f, 12.0f};
  OrbitRing bottom{0.5f, 8.0f};

  static void Reflect(auto& r) {
    r.Field("top", &FreeLookOrbit::top);
    r.Field("middle", &FreeLookOrbit::middle);
    r.Field("bottom", &FreeLookOrbit::bottom);
  }

  // Camera position relative to the target, in world axes. `angleDegrees` 0 puts the camera behind the
  // target (towards −Z, looking along +Z); positive angles swing it round clockwise seen from above, like
  // a positive yaw. `height01` 0 is the bottom ring, 0.5 the middle one, 1 the top one; between rings
  // the height and radius are blended linearly.
  glm::vec3 Offset(float angleDegrees, float height01) const;
};

}  // namespace sky
