#include "platform/ui/SpriteGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sky {
namespace {

float Area(const std::vector<SpriteVertex>& v) {
  float a = 0.0f;
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    const glm::vec2 e1 = v[i + 1].position - v[i].position, e2 = v[i + 2].position - v[i].position;
    a += std::fabs(e1.x * e2.y - e1.y * e2.x) * 0.5f;
  }
  return a;
}

const Rect kRect{{0, 0}, {200, 100}};

TEST(SpriteGeometry, FillDrawsTheGivenShareOfTheImage) {
  struct Row {
    FillMethod method;
    float amount;
    float area;
  };
  const Row rows[] = {
      {FillMethod::Horizontal, 0.25f, 5000},  // 50 of 200 wide
      {FillMethod::Vertical, 0.5f, 10000},
      {FillMethod::Radial360, 0.25f, 5000},   // 12 to 3 o'clock: a quarter of a rectangle about its centre
      {FillMethod::Radial360, 0.5f, 10000},
      {FillMethod::Radial360, 1.0f, 20000},
      {FillMethod::Horizontal, 0.0f, 0},
      {FillMethod::Horizontal, 1.5f, 20000},  // clamped
      {FillMethod::Radial360, NAN, 0},        // a bad value draws nothing rather than garbage
  };
  for (const Row& row : rows) {
    std::vector<SpriteVertex> v;
    BuildImageGeometry(kRect, SpriteFrame{}, ImageShape{ImageType::Filled, row.method, row.amount}, v);
    EXPECT_NEAR(Area(v), row.area, 0.5f) << static_cast<int>(row.method) << " " << row.amount;
  }
  // a horizontal fill stops its texture where it stops its quad
  std::vector<SpriteVertex> v;
  BuildImageGeometry(kRect, SpriteFrame{}, ImageShape{ImageType::Filled, FillMethod::Horizontal, 0.25f}, v);
  float maxU = 0.0f, maxX = 0.0f;
  for (const auto& p : v) {
    maxU = std::max(maxU, p.uv.x);
    maxX = std::max(maxX, p.position.x);
  }
  EXPECT_FLOAT_EQ(maxX, 50.0f);
  EXPECT_FLOAT_EQ(maxU, 0.25f);
}

TEST(SpriteGeometry, ClockwiseSweepStartsAtTwelve) {
  std::vector<SpriteVertex> v;
  BuildImageGeometry(Rect{{-50, -50}, {100, 100}}, SpriteFrame{}, ImageShape{ImageType::Filled, FillMethod::Radial360, 0.125f}, v);
  // an eighth of a turn: one triangle from the centre, top-centre, to the top-right corner
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[1].position, glm::vec2(0, 50));
  EXPECT_NEAR(v[2].position.x, 50.0f, 1e-3f);
  EXPECT_NEAR(v[2].position.y, 50.0f, 1e-3f);
}

TEST(SpriteGeometry, NineSliceKeepsBordersAndShrinksThemWhenTooSmall) {
  SpriteFrame frame;
  frame.pixelSize = {64, 64};
  frame.border = {16, 16, 16, 16};
  std::vector<SpriteVertex> v;
  BuildImageGeometry(kRect, frame, ImageShape{ImageType::Sliced}, v);
  ASSERT_EQ(v.size(), 9u * 6u);
  // the centre quad spans the rect less the borders, and the middle quarter-to-three-quarters of the texture
  const SpriteVertex* centre = &v[4 * 6];
  EXPECT_EQ(centre[0].position, glm::vec2(16, 16));
  EXPECT_EQ(centre[2].position, glm::vec2(184, 84));
  EXPECT_EQ(centre[0].uv, glm::vec2(0.25f, 0.25f));
  EXPECT_EQ(centre[2].uv, glm::vec2(0.75f, 0.75f));
  EXPECT_NEAR(Area(v), 20000, 0.5f);
  // 20 high with 32 of borders: they shrink to 10 each, the middle rows vanish
  v.clear();
  BuildImageGeometry(Rect{{0, 0}, {200, 20}}, frame, ImageShape{ImageType::Sliced}, v);
  EXPECT_EQ(v.size(), 6u * 6u);
  EXPECT_NEAR(Area(v), 4000, 0.5f);
}

}  // namespace
}  // namespace sky
