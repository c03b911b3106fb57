/*
 * Transforms the waypoints before the curve measures them, so its distances are world distances at
 * the moment of the call.
 */
#include "platform/cameras/TrackPath.h"

#include "platform/scene/Transform.h"

namespace sky {

PathCurve TrackPath::WorldPath() const {
  std::vector<Vec3> world;
  world.reserve(points.size());
  const Transform& t = GetTransform();
  for (const Vec3& p : points) world.push_back(t.TransformPoint(p));
  PathCurve curve;
  curve.SetPoints(std::move(world), looped);
  return curve;
}

}  // namespace sky
