#include <gtest/gtest.h>

#include <vector>

#include "objectives/TreeBlast.h"

namespace sky {
namespace {

TEST(TreeBlast, TakesTreesStrictlyInsideTheRangeAndKeepsTheOrderOfTheRest) {
  // Terrain 1000 x 100 x 1000 at (−500, 0, −500): normalised 0.5 is the world origin.
  const glm::vec3 origin(-500, 0, -500);
  const glm::vec3 size(1000, 100, 1000);
  const std::vector<glm::vec3> trees = {
      {0.50f, 0, 0.50f},   // at the centre: blown
      {0.53f, 0, 0.50f},   // exactly 30 m away: stays
      {0.52f, 0, 0.50f},   // 20 m: blown
      {0.90f, 0, 0.10f},   // far: stays
      {0.50f, 0.2f, 0.5f}, // 20 m up: blown
  };
  const TreeBlastResult r = SelectBlastedTrees(trees, origin, size, {0, 0, 0}, 30.0f);
  EXPECT_EQ(r.kept, (std::vector<std::size_t>{1, 3}));
  ASSERT_EQ(r.blown.size(), 3u);
  EXPECT_NEAR(r.blown[1].x, 20.0f, 1e-3f);
  EXPECT_NEAR(r.blown[2].y, 20.0f, 1e-3f);

  // A second blast at the same spot finds nothing left in range.
  std::vector<glm::vec3> left;
  for (std::size_t i : r.kept) left.push_back(trees[i]);
  EXPECT_TRUE(SelectBlastedTrees(left, origin, size, {0, 0, 0}, 30.0f).blown.empty());
}

}  // namespace
}  // namespace sky
