// A line through two or more points with a width and a colour, facing the camera (the rescue rope, guide
// lines). Points are in world space, or in the node's space when useWorldSpace is off. Drawn by the
// RenderSystem; game code moves the points each frame with SetPosition.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

#include <vector>

namespace sky {

class LineRenderer : public Component {
 public:
  std::vector<Vec3> positions{Vec3(0, 0, 0), Vec3(0, 0, 1)};
  float width = 0.1f;  // = 0.1, metres
  Color color{0.2f, 0.2f, 0.22f, 1};
  bool useWorldSpace = true;

  static void Reflect(auto& r) {
    r.Field("positions", &LineRenderer::positions);
    r.Field("width", &LineRenderer::width).Min(0);
    r.Field("color", &LineRenderer::color);
    r.Field("useWorldSpace", &LineRenderer::useWorldSpace);
  }

  int PositionCount() const { return int(positions.size()); }
  void SetPositionCount(int count);        // new points copy the last one
  void SetPosition(int index, Vec3 point);  // out-of-range indices are ignored with a warning
  Vec3 GetPosition(int index) const;
};

}  // namespace sky
