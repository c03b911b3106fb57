// A path through waypoints, measured in metres along it: the shape a track cart rides. Straight segments
// between the points; open or looped. Used by the TrackPath and TrackCart components.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace sky {

class PathCurve {
 public:
  void SetPoints(std::vector<glm::vec3> points, bool looped);

  const std::vector<glm::vec3>& Points() const { return points_; }
  bool Looped() const { return looped_; }
  float Length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }

  // A distance along the path brought into range: wrapped round a looped path, clamped on an open one.
  float Normalise(float distance) const;
  // World position and unit direction of travel at a distance along the path (normalised first). An empty
  // path gives the origin; a single point gives that point and +Z.
  glm::vec3 PositionAt(float distance) const;
  glm::vec3 TangentAt(float distance) const;

 private:
  // Segment index and the fraction along it for a normalised distance.
  void Locate(float distance, std::size_t& segment, float& fraction) const;
  glm::vec3 SegmentEnd(std::size_t segment) const;

  std::vector<glm::vec3> points_;
  std::vector<float> cumulative_;  // distance at the end of each segment
  bool looped_ = false;
};

}  // namespace sky
