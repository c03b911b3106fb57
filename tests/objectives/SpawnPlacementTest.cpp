#include <gtest/gtest.h>

#include <cstdint>

#include "objectives/SpawnPlacement.h"

namespace sky {
namespace {

// A small seeded generator of our own, so the draws are the same on every standard library.
struct TestUniform {
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  float operator()(float lo, float hi) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const float u = float(state >> 40) / float(1ull << 24);
    return lo + (hi - lo) * u;
  }
};

SpawnMapImage Flat(int w, int h, std::uint8_t grey) {
  SpawnMapImage map;
  map.width = w;
  map.height = h;
  map.rgb.assign(std::size_t(w) * h * 3, grey);
  return map;
}

SpawnRayCast FlatGround(float height, int* casts = nullptr) {
  return [height, casts](glm::vec3) -> std::optional<SpawnRayHit> {
    if (casts) ++*casts;
    return SpawnRayHit{height, true};
  };
}

const SpawnArea kArea{{100, 5, -50}, {200, 40, 100}};

TEST(SpawnPlacement, PlacesAboveTheHitInsideTheArea) {
  TestUniform rng;
  glm::vec3 origin{};
  auto ray = [&](glm::vec3 o) -> std::optional<SpawnRayHit> {
    origin = o;
    return SpawnRayHit{12.0f, true};
  };
  const SpawnOutcome out = FindSpawnPoint(kArea, nullptr, {}, std::ref(rng), ray);
  ASSERT_TRUE(out.placed);
  EXPECT_EQ(out.attempts, 1);
  EXPECT_FLOAT_EQ(origin.y, 5 + 40 + 10);  // terrain top plus the offset
  EXPECT_FLOAT_EQ(out.position.y, 13.0f);
  EXPECT_GE(out.position.x, 100.0f);
  EXPECT_LE(out.position.x, 300.0f);
  EXPECT_GE(out.position.z, -50.0f);
  EXPECT_LE(out.position.z, 50.0f);
}

TEST(SpawnPlacement, AllBlackMapGivesUpAfterTheBoundWithoutCasting) {
  TestUniform rng;
  const SpawnMapImage black = Flat(16, 16, 0);
  SpawnSettings settings;
  settings.maxAttempts = 500;
  int casts = 0;
  const SpawnOutcome out = FindSpawnPoint(kArea, &black, settings, std::ref(rng), FlatGround(0, &casts));
  EXPECT_FALSE(out.placed);
  EXPECT_EQ(out.attempts, 500);
  EXPECT_EQ(casts, 0);
  EXPECT_NE(out.error.find("500"), std::string::npos);
}

TEST(SpawnPlacement, GreyMapAcceptsDrawsAtItsGreyValue) {
  struct Case { std::uint8_t grey; };
  for (const Case c : {Case{64}, Case{128}, Case{230}}) {
    TestUniform rng;
    const SpawnMapImage map = Flat(8, 8, c.grey);
    int placed = 0;
    int attempts = 0;
    for (int i = 0; i < 4000; ++i) {
      const SpawnOutcome out = FindSpawnPoint(kArea, &map, {}, std::ref(rng), FlatGround(0));
      ASSERT_TRUE(out.placed);
      ++placed;
      attempts += out.attempts;
    }
    const double rate = double(placed) / attempts;
    EXPECT_NEAR(rate, c.grey / 255.0, 0.03) << int(c.grey);
  }
}

TEST(SpawnPlacement, BlackHalfOfAMapNeverReceivesAnObject) {
  // Left column black, right column white: every placement lands on the right half of the terrain.
  SpawnMapImage map = Flat(2, 1, 0);
  map.rgb[3] = map.rgb[4] = map.rgb[5] = 255;
  TestUniform rng;
  for (int i = 0; i < 300; ++i) {
    const SpawnOutcome out = FindSpawnPoint(kArea, &map, {}, std::ref(rng), FlatGround(0));
    ASSERT_TRUE(out.placed);
    EXPECT_GE(out.position.x - kArea.position.x, 50.0f);  // column 1 covers x ≥ sx/4 after rounding
  }
}

TEST(SpawnPlacement, MapIndexRoundsHalfToEvenAndStaysInside) {
  struct Case { float coordinate, extent; int pixels, expected; };
  const Case cases[] = {
      {0, 100, 10, 0},
      {5, 100, 10, 0},     // 0.5 rounds to the even 0
      {15, 100, 10, 2},    // 1.5 rounds to the even 2
      {25, 100, 10, 2},    // 2.5 rounds to the even 2
      {96, 100, 10, 9},    // 9.6 rounds to 10, clamped to the last pixel
      {100, 100, 10, 9},   // the far edge is drawable (both ends included): last pixel
      {-3, 100, 10, 0},
      {50, 0, 10, 0},      // no extent: pixel 0, never a division by zero
  };
  for (const Case& c : cases) EXPECT_EQ(SpawnMapIndex(c.coordinate, c.extent, c.pixels), c.expected) << c.coordinate;
}

TEST(SpawnPlacement, MissesAndNonTerrainHitsAreRetried) {
  TestUniform rng;
  int casts = 0;
  auto ray = [&](glm::vec3) -> std::optional<SpawnRayHit> {
    ++casts;
    if (casts == 1) return std::nullopt;                // nothing under the first draw
    if (casts == 2) return SpawnRayHit{50.0f, false};   // a rock, not the terrain
    return SpawnRayHit{3.0f, true};
  };
  const SpawnOutcome out = FindSpawnPoint(kArea, nullptr, {}, std::ref(rng), ray);
  ASSERT_TRUE(out.placed);
  EXPECT_EQ(out.attempts, 3);
  EXPECT_FLOAT_EQ(out.position.y, 4.0f);

  // With the terrain-only rule off, the rock is good enough.
  casts = 1;
  SpawnSettings any;
  any.terrainOnly = false;
  EXPECT_FLOAT_EQ(FindSpawnPoint(kArea, nullptr, any, std::ref(rng), ray).position.y, 51.0f);
}

TEST(SpawnPlacement, ZeroTerrainSizeIsRefused) {
  TestUniform rng;
  int casts = 0;
  const SpawnOutcome out = FindSpawnPoint({{0, 0, 0}, {0, 10, 100}}, nullptr, {}, std::ref(rng), FlatGround(0, &casts));
  EXPECT_FALSE(out.placed);
  EXPECT_EQ(casts, 0);
  EXPECT_FALSE(out.error.empty());
}

}  // namespace
}  // namespace sky
