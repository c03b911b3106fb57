// The island's height field: the ground the levels were laid out on, low enough everywhere they fly, the same
// on every run, and the stored copy in content/terrain still what the generator makes.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "HeightField.h"

namespace sky::terrain {
namespace {

TEST(HeightField, KeepsTheLevelGroundWhereTheLevelsExpectIt) {
  const HeightFieldSettings field;
  struct Case {
    const char* what;
    float x, z, height, tolerance;
  } cases[] = {
      {"start pad", 0, 0, kPlainHeight, 0},
      {"landing pad to the south", 0, -150, kPlainHeight, 0},
      {"eastern pad", 320, 0, kPlainHeight, 0},
      {"western pad", -250, 0, kPlainHeight, 0},
      {"plain centre", 100, 300, kPlainHeight, 0},
      {"far end of the plain", 0, 620, kPlainHeight, 0},
      {"test hill top", 0, 150, kPlainHeight + 15, 0.01f},
      {"test hill flank, 64 m out", 64, 150, kPlainHeight + 15 * 0.7155f * 0.7155f, 0.05f},
  };
  for (const Case& c : cases) EXPECT_NEAR(WorldHeight(field, c.x, c.z), c.height, c.tolerance) << c.what;
}

// Each helicopter's lift gives out at a world height of about 110 m, so wherever a level may fly the ground stays
// at most 60 m high; only the peaks are scenery.
TEST(HeightField, GroundWhereLevelsFlyStaysUnderSixtyMetres) {
  const HeightFieldSettings field;
  auto highest = [&](glm::vec4 rect) {
    float top = -1e9f;
    for (float x = rect.x; x <= rect.z; x += 8)
      for (float z = rect.y; z <= rect.w; z += 8) top = std::max(top, WorldHeight(field, x, z));
    return top;
  };
  for (const Area& a : Areas()) EXPECT_LE(highest(a.rect), 60.0f) << a.name;
  for (const Path& road : Roads())
    for (glm::vec2 p : road.points) EXPECT_LE(WorldHeight(field, p.x, p.y), 60.0f) << road.name;
  for (const glm::vec3& k : KeepClear()) EXPECT_LE(WorldHeight(field, k.x, k.y), 60.0f) << k.x << ", " << k.y;
  EXPECT_LE(highest({-330, -390, 530, 890}), 60.0f) << "level plain";
  // There are mountains, and sea all round the island.
  EXPECT_GT(highest({-1100, 1300, 1500, 2000}), 250.0f) << "northern mountains";
  for (glm::vec2 sea : {glm::vec2(200, -1480), glm::vec2(2180, 450), glm::vec2(-1800, 450), glm::vec2(200, 2480)})
    EXPECT_LT(WorldHeight(field, sea.x, sea.y), -5.0f) << sea.x << ", " << sea.y;
  EXPECT_LT(WorldHeight(field, 640, 1080), -3.0f) << "the lake";
  EXPECT_LT(WorldHeight(field, River().points[2].x, River().points[2].y), -1.0f) << "the river";
}

TEST(HeightField, IsTheSameEveryRunAndStaysInRange) {
  // A coarse field over the same ground keeps this quick; the stored copy's test below covers every sample.
  HeightFieldSettings field;
  field.samples = 129;
  field.spacing = 32;
  const std::vector<float> a = BuildHeights(field), b = BuildHeights(field);
  ASSERT_EQ(a.size(), size_t(field.samples) * size_t(field.samples));
  EXPECT_EQ(a, b);
  for (float h : a) {
    ASSERT_GE(h, 0.0f);
    ASSERT_LE(h, field.heightRange);
  }
}

TEST(HeightField, StoredCopyMatchesTheGenerator) {
  const HeightFieldSettings field;
  const std::vector<float> made = BuildHeights(field);
  std::ifstream file(std::filesystem::path(SKYHOOK_CONTENT_DIR) / "terrain/GameWorld.heights", std::ios::binary);
  ASSERT_TRUE(file) << "terrain/GameWorld.heights is missing; run skyhook-terrain on the content folder";
  std::vector<float> stored(made.size());
  file.read(reinterpret_cast<char*>(stored.data()), std::streamsize(stored.size() * sizeof(float)));
  ASSERT_EQ(size_t(file.gcount()), stored.size() * sizeof(float));
  const float step = field.heightRange / 65535.0f;  // stored heights are quantised to the height map's 16 bits
  for (size_t i = 0; i < made.size(); ++i) ASSERT_NEAR(stored[i], made[i], step) << "sample " << i;
}

}  // namespace
}  // namespace sky::terrain
