/*
 * Maps a distance in metres to a point or direction on a chain of straight segments. SetPoints
 * stores the running length at each segment's end; Length, Normalise and Locate work from that
 * list, and PositionAt and TangentAt check that it is not empty before they call Locate.
 */
#include "platform/cameras/PathCurve.h"

#include <algorithm>
#include <cmath>

namespace sky {

void PathCurve::SetPoints(std::vector<glm::vec3> points, bool looped) {
  points_ = std::move(points);
  // One point cannot loop; two give a segment out and one back.
  looped_ = looped && points_.size() > 1;
  cumulative_.clear();
  if (points_.size() < 2) return;
  const std::size_t segments = looped_ ? points_.size() : points_.size() - 1;
  float total = 0.0f;
  for (std::size_t i = 0; i < segments; ++i) {
    total += glm::length(SegmentEnd(i) - points_[i]);
    cumulative_.push_back(total);
  }
}

glm::vec3 PathCurve::SegmentEnd(std::size_t segment) const {
  return points_[(segment + 1) % points_.size()];
}

float PathCurve::Normalise(float distance) const {
  const float length = Length();
  if (!(length > 0.0f) || !std::isfinite(distance)) return 0.0f;
  if (looped_) {
    float d = std::fmod(distance, length);
    // fmod keeps the sign: −3 on a 10 m loop becomes 7.
    if (d < 0.0f) d += length;
    return d;
  }
  return std::clamp(distance, 0.0f, length);
}

void PathCurve::Locate(float distance, std::size_t& segment, float& fraction) const {
  const float d = Normalise(distance);
  // Finds the first segment ending at or after d: with ends at 4 and 10, d = 7 gives segment 1 and
  // fraction (7 − 4) / 6 = 0.5.
  auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), d);
  segment = std::min<std::size_t>(static_cast<std::size_t>(it - cumulative_.begin()), cumulative_.size() - 1);
  const float start = segment == 0 ? 0.0f : cumulative_[segment - 1];
  const float len = cumulative_[segment] - start;
  fraction = len > 0.0f ? std::clamp((d - start) / len, 0.0f, 1.0f) : 0.0f;
}

glm::vec3 PathCurve::PositionAt(float distance) const {
  if (points_.empty()) return glm::vec3(0.0f);
  if (cumulative_.empty()) return points_.front();
  std::size_t segment = 0;
  float fraction = 0.0f;
  Locate(distance, segment, fraction);
  const glm::vec3 a = points_[segment];
  return a + (SegmentEnd(segment) - a) * fraction;
}

glm::vec3 PathCurve::TangentAt(float distance) const {
  if (cumulative_.empty()) return {0.0f, 0.0f, 1.0f};
  std::size_t segment = 0;
  float fraction = 0.0f;
  Locate(distance, segment, fraction);
  const glm::vec3 d = SegmentEnd(segment) - points_[segment];
  const float len = glm::length(d);
  return len > 0.0f ? d / len : glm::vec3(0.0f, 0.0f, 1.0f);
}

}  // namespace sky
