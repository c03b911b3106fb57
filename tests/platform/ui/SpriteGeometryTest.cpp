#include "platform/ui/SpriteGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sky {
namespace {

float Area(const std::vector<SpriteQuad>& quads) {
  float a = 0.0f;
  for (const auto& q : quads) a += (q.max.x - q.min.x) * (q.max.y - q.min.y);
  return a;
}

const Rect kRect{{0, 0}, {200, 100}};

TEST(SpriteGeometry, FillDrawsTheGivenShareOfTheImage) {
  struct Row {
    FillMethod method;
    float amount;
    float area;
    float tolerance;
  };
  const Row rows[] = {
      {FillMethod::Horizontal, 0.25f, 5000, 0.5f},  // 50 of 200 wide
      {FillMethod::Vertical, 0.5f, 10000, 0.5f},
      {FillMethod::Radial360, 0.25f, 5000, 0.5f},   // 12 to 3 o'clock: a quarter of a rectangle about its centre
      {FillMethod::Radial360, 0.5f, 10000, 0.5f},
      {FillMethod::Radial360, 1.0f, 20000, 0.5f},
      {FillMethod::Radial360, 0.125f, 1250, 30.0f},  // to the top edge at 45 degrees; the slanted edge is stepped
      {FillMethod::Radial360, 0.8f, 16625, 30.0f},   // all but the upper left, cut at 288 degrees
      {FillMethod::Horizontal, 0.0f, 0, 0.5f},
      {FillMethod::Horizontal, 1.5f, 20000, 0.5f},  // clamped
      {FillMethod::Radial360, NAN, 0, 0.5f},        // a bad value draws nothing rather than garbage
  };
  for (const Row& row : rows) {
    std::vector<SpriteQuad> v;
    BuildImageGeometry(kRect, SpriteFrame{}, ImageShape{ImageType::Filled, row.method, row.amount}, v);
    EXPECT_NEAR(Area(v), row.area, row.tolerance) << static_cast<int>(row.method) << " " << row.amount;
  }
  // a horizontal fill stops its texture where it stops its quad
  std::vector<SpriteQuad> v;
  BuildImageGeometry(kRect, SpriteFrame{}, ImageShape{ImageType::Filled, FillMethod::Horizontal, 0.25f}, v);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_FLOAT_EQ(v[0].max.x, 50.0f);
  EXPECT_FLOAT_EQ(v[0].uvMax.x, 0.25f);
}

TEST(SpriteGeometry, ClockwiseSweepStartsAtTwelve) {
  std::vector<SpriteQuad> v;
  ImageShape shape{ImageType::Filled, FillMethod::Radial360, 0.25f};
  shape.sweepStrips = 10;
  BuildImageGeometry(Rect{{-50, -50}, {100, 100}}, SpriteFrame{}, shape, v);
  // a quarter turn is the upper-right quarter: five strips from the centre line right and up
  ASSERT_EQ(v.size(), 5u);
  for (const auto& q : v) {
    EXPECT_FLOAT_EQ(q.min.x, 0.0f);
    EXPECT_FLOAT_EQ(q.max.x, 50.0f);
    EXPECT_GE(q.min.y, 0.0f);
    EXPECT_FLOAT_EQ(q.uvMin.x, 0.5f);  // texture follows the position
  }
}

TEST(SpriteGeometry, NineSliceKeepsBordersAndShrinksThemWhenTooSmall) {
  SpriteFrame frame;
  frame.pixelSize = {64, 64};
  frame.border = {16, 16, 16, 16};
  std::vector<SpriteQuad> v;
  BuildImageGeometry(kRect, frame, ImageShape{ImageType::Sliced}, v);
  ASSERT_EQ(v.size(), 9u);
  // the centre quad spans the rect less the borders, and the middle quarter-to-three-quarters of the texture
  const SpriteQuad& centre = v[4];
  EXPECT_EQ(centre.min, glm::vec2(16, 16));
  EXPECT_EQ(centre.max, glm::vec2(184, 84));
  EXPECT_EQ(centre.uvMin, glm::vec2(0.25f, 0.25f));
  EXPECT_EQ(centre.uvMax, glm::vec2(0.75f, 0.75f));
  EXPECT_NEAR(Area(v), 20000, 0.5f);
  // 20 high with 32 of borders: they shrink to 10 each, the middle rows vanish
  v.clear();
  BuildImageGeometry(Rect{{0, 0}, {200, 20}}, frame, ImageShape{ImageType::Sliced}, v);
  EXPECT_EQ(v.size(), 6u);
  EXPECT_NEAR(Area(v), 4000, 0.5f);
}

}  // namespace
}  // namespace sky
