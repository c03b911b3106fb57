// A path for track carts: waypoints in the node's local space, open or looped. Carts read it in world
// space each frame, so moving the path's node moves the track.
#pragma once

#include <vector>

#include "platform/cameras/PathCurve.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace sky {

class TrackPath : public Component {
 public:
  std::vector<Vec3> points;  // = none; metres, local to this node, in travel order
  bool looped = false;       // = false; true joins the last point back to the first

  static void Reflect(auto& r) {
    r.Field("points", &TrackPath::points);
    r.Field("looped", &TrackPath::looped);
  }

  // The path in world space as it stands now.
  PathCurve WorldPath() const;
};

}  // namespace sky
