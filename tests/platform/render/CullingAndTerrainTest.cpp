// View culling maths and the terrain's grid: heights, chunk levels and their errors.
#include "platform/render/Frustum.h"
#include "platform/render/Renderer.h"
#include "platform/render/Terrain.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace sky::render {
namespace {

TEST(FrustumTest, SpheresInsideTouchingAndOutside) {
  // A camera at the origin looking along -Z in GL terms, 90 degrees wide, 1..100 m.
  const Frustum f(glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f));
  const struct {
    glm::vec3 centre;
    float radius;
    bool visible;
  } cases[] = {
      {{0, 0, -10}, 1, true},      // straight ahead
      {{0, 0, 10}, 1, false},      // behind
      {{0, 0, 10}, 11, true},      // behind, but big enough to reach the near plane
      {{0, 0, -150}, 10, false},   // past the far plane
      {{0, 0, -105}, 10, true},    // crossing the far plane
      {{30, 0, -10}, 1, false},    // far to the right
      {{10.5f, 0, -10}, 1, true},  // touching the right plane
  };
  for (const auto& c : cases)
    EXPECT_EQ(f.SphereVisible(c.centre, c.radius), c.visible) << c.centre.x << "," << c.centre.z;
  EXPECT_TRUE(f.BoxVisible({-1, -1, -11}, {1, 1, -9}));
  EXPECT_FALSE(f.BoxVisible({-1, -1, 9}, {1, 1, 11}));
}

TEST(LookRotationTest, FacesTheTargetWithUpKept) {
  const glm::quat q = LookRotation({1, 0, 0});
  EXPECT_NEAR(glm::distance(q * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(q * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
  // Straight down still gives a valid rotation.
  const glm::quat down = LookRotation({0, -1, 0});
  EXPECT_NEAR(glm::distance(down * glm::vec3(0, 0, 1), glm::vec3(0, -1, 0)), 0.0f, 1e-5f);
}

TEST(TerrainTest, RefusesBadShapes) {
  std::string error;
  EXPECT_FALSE(Terrain::Create(100, 33, {10, 1, 10}, std::vector<float>(3300), &error));
  EXPECT_NE(error.find("32n+1"), std::string::npos);
  EXPECT_FALSE(Terrain::Create(33, 33, {10, 1, 10}, std::vector<float>(10), &error));
  EXPECT_FALSE(Terrain::Create(33, 33, {0, 1, 10}, std::vector<float>(33 * 33), &error));
}

TEST(TerrainTest, HeightsInterpolateOnTheDrawnTriangles) {
  // A ramp rising along x: 0 at x = 0 to 1 × 10 m at the far edge.
  std::vector<float> h(33 * 33);
  for (int z = 0; z < 33; ++z)
    for (int x = 0; x < 33; ++x) h[size_t(z) * 33 + x] = float(x) / 32.0f;
  auto t = Terrain::Create(33, 33, {64, 10, 64}, h, nullptr);
  ASSERT_TRUE(t);
  EXPECT_FLOAT_EQ(t->HeightAt(0, 0), 0);
  EXPECT_FLOAT_EQ(t->HeightAt(64, 5), 10);
  EXPECT_NEAR(t->HeightAt(32, 17.3f), 5, 1e-4f);
  EXPECT_NEAR(t->HeightAt(-5, 3), 0, 1e-6f);  // clamped outside
  // A plane is exact at every level, so no level has any error.
  for (float e : t->Chunks().at(0).error) EXPECT_NEAR(e, 0, 1e-4f);
}

TEST(TerrainTest, CoarserLevelsHaveFewerTrianglesAndKnownError) {
  // One spike in the middle of a flat chunk: full resolution shows it, every coarser level misses it.
  std::vector<float> h(33 * 33, 0.0f);
  h[size_t(17) * 33 + 17] = 1;
  auto t = Terrain::Create(33, 33, {32, 8, 32}, h, nullptr);
  ASSERT_TRUE(t);
  const Terrain::Chunk& c = t->Chunks().at(0);
  EXPECT_NEAR(c.error[0], 0, 1e-6f);
  for (int level = 1; level < Terrain::kLevels; ++level) {
    EXPECT_NEAR(c.error[size_t(level)], 8, 1e-4f) << level;
    EXPECT_LT(c.indexCount[size_t(level)], c.indexCount[size_t(level - 1)]);
  }
  // The triangles made on request: as many as counted, every corner a vertex of the terrain.
  const std::size_t vertices = t->BuildVertices().size();
  for (int level = 0; level < Terrain::kLevels; ++level) {
    std::vector<std::uint32_t> indices = {7};  // appended after what is there
    t->AppendIndices(c, level, indices);
    EXPECT_EQ(indices.size(), 1 + c.indexCount[size_t(level)]) << level;
    EXPECT_LT(*std::max_element(indices.begin(), indices.end()), vertices) << level;
  }
  EXPECT_EQ(t->Splat().size(), h.size());
}

}  // namespace
}  // namespace sky::render
