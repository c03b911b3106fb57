/*
 * Checks a path of points that is sampled by distance travelled: its length, and the position and
 * unit direction at a given distance. Open paths clamp distances outside their length, while
 * looped ones wrap them through an added closing segment. The last test covers paths with too few
 * points to have a segment.
 */
#include <gtest/gtest.h>

#include "platform/cameras/PathCurve.h"

namespace sky {
namespace {

TEST(PathCurve, OpenPathMeasuresAndClampsDistances) {
  PathCurve path;
  path.SetPoints({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, false);
  EXPECT_FLOAT_EQ(path.Length(), 20.0f);
  struct Case { float distance; glm::vec3 position; glm::vec3 tangent; };
  // The corner lies at distance 10, so 15 is 10 along z and then 5 along x, giving (5, 0, 10).
  // Clamped distances keep the direction of the end segment.
  const Case cases[] = {
      {0, {0, 0, 0}, {0, 0, 1}},
      {5, {0, 0, 5}, {0, 0, 1}},
      {15, {5, 0, 10}, {1, 0, 0}},
      {-3, {0, 0, 0}, {0, 0, 1}},     // before the start: the start
      {99, {10, 0, 10}, {1, 0, 0}},   // past the end: the end
  };
  for (const Case& c : cases) {
    const glm::vec3 p = path.PositionAt(c.distance);
    const glm::vec3 t = path.TangentAt(c.distance);
    EXPECT_NEAR(glm::distance(p, c.position), 0.0f, 1e-4f) << c.distance;
    EXPECT_NEAR(glm::distance(t, c.tangent), 0.0f, 1e-4f) << c.distance;
  }
}

TEST(PathCurve, LoopedPathWrapsRoundThroughTheClosingSegment) {
  PathCurve path;
  path.SetPoints({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
  EXPECT_FLOAT_EQ(path.Length(), 40.0f);
  // Three sides take 30, so 35 is 5 into the closing side from (0, 0, 10) back to the origin. 45
  // wraps to 5, and -5 wraps to 35.
  EXPECT_NEAR(glm::distance(path.PositionAt(35), glm::vec3(0, 0, 5)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(path.PositionAt(45), glm::vec3(5, 0, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(path.PositionAt(-5), glm::vec3(0, 0, 5)), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(path.Normalise(80.0f), 0.0f);
}

TEST(PathCurve, TinyPathsAreSafe) {
  PathCurve empty;
  EXPECT_EQ(empty.PositionAt(3), glm::vec3(0));
  PathCurve one;
  one.SetPoints({{1, 2, 3}}, true);
  // Asking one point to loop is ignored, and its direction falls back to +z.
  EXPECT_FALSE(one.Looped());
  EXPECT_EQ(one.PositionAt(7), glm::vec3(1, 2, 3));
  EXPECT_EQ(one.TangentAt(7), glm::vec3(0, 0, 1));
}

}  // namespace
}  // namespace sky
