// The world's height field: the ground the levels were laid out on, the same on every run, and the stored copy
// in content/terrain still what the generator makes.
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
      {"start pad", 0, 0, 0, 0},
      {"landing pad to the south", 0, -150, 0, 0},
      {"valley centre", 100, 300, 0, 0},
      {"far end of the valley", 0, 620, 0, 0},
      {"test hill top", 0, 150, 15, 0.01f},
      {"test hill flank, 64 m out", 64, 150, 15 * 0.7155f * 0.7155f, 0.05f},
  };
  for (const Case& c : cases) EXPECT_NEAR(WorldHeight(field, c.x, c.z), c.height, c.tolerance) << c.what;
  // Mountains ring the valley.
  EXPECT_GT(WorldHeight(field, -800, 300), 60.0f);
  EXPECT_GT(WorldHeight(field, 100, 1250), 30.0f);
}

TEST(HeightField, IsTheSameEveryRunAndStaysInRange) {
  const HeightFieldSettings field;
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
