#include "platform/ui/ScrollSnap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sky {
namespace {

TEST(ScrollSnap, NearestSnapPoints) {
  struct Row {
    float position;
    int count;
    int index;
  };
  const Row rows[] = {
      {0.0f, 5, 0}, {0.12f, 5, 0}, {0.13f, 5, 1}, {0.5f, 5, 2}, {1.0f, 5, 4},
      {-0.3f, 5, 0},  // dragged past the start
      {1.7f, 5, 4},   // dragged past the end
      {0.4f, 1, 0},   // a single card has nowhere else to go
      {NAN, 3, 0},
  };
  for (const Row& r : rows) EXPECT_EQ(NearestSnapIndex(r.position, r.count), r.index) << r.position << " of " << r.count;
  EXPECT_FLOAT_EQ(SnapPoint(3, 5), 0.75f);
  EXPECT_FLOAT_EQ(SnapPoint(0, 1), 0.0f);
}

TEST(ScrollSnap, PageTurnNeedsMoreThanTheThreshold) {
  EXPECT_EQ(PageTurnFromDrag(72.0f, 72.0f), 0);
  EXPECT_EQ(PageTurnFromDrag(73.0f, 72.0f), -1);  // finger moved right: previous page
  EXPECT_EQ(PageTurnFromDrag(-73.0f, 72.0f), 1);
  EXPECT_EQ(PageTurnFromDrag(-72.0f, 72.0f), 0);
}

TEST(ScrollSnap, EasingFollowsGameTimeNotFrameCount) {
  // one second in 60 frames or in 10 ends at the same place
  float a = 0.0f, b = 0.0f;
  for (int i = 0; i < 60; ++i) a = EaseTowards(a, 1.0f, 3.0f, 1.0f / 60.0f);
  for (int i = 0; i < 10; ++i) b = EaseTowards(b, 1.0f, 3.0f, 0.1f);
  EXPECT_NEAR(a, b, 1e-5f);
  EXPECT_NEAR(a, 1.0f - std::exp(-3.0f), 1e-5f);
  // a paused game (no time) does not move it; close enough lands exactly
  EXPECT_EQ(EaseTowards(0.3f, 1.0f, 3.0f, 0.0f), 0.3f);
  EXPECT_EQ(EaseTowards(0.99995f, 1.0f, 3.0f, 0.01f), 1.0f);
}

TEST(ScrollSnap, TrackAndValueMaths) {
  EXPECT_FLOAT_EQ(ContentOffsetFor(0.5f, 1000, 400), 300);
  EXPECT_FLOAT_EQ(ContentOffsetFor(0.5f, 300, 400), 0);  // nothing to scroll
  EXPECT_FLOAT_EQ(NormalizedFromOffset(300, 1000, 400), 0.5f);
  EXPECT_FLOAT_EQ(NormalizedFromOffset(300, 300, 400), 0.0f);
  EXPECT_FLOAT_EQ(NormalizedAlongTrack(75, 50, 100), 0.25f);
  EXPECT_FLOAT_EQ(NormalizedAlongTrack(500, 50, 100), 1.0f);
  EXPECT_FLOAT_EQ(NormalizedAlongTrack(60, 50, 0), 0.0f);
  EXPECT_FLOAT_EQ(QuantizeValue(3.4f, 0, 10, true, 0), 3.0f);
  EXPECT_FLOAT_EQ(QuantizeValue(0.4f, 0, 1, false, 3), 0.5f);
  EXPECT_FLOAT_EQ(QuantizeValue(120, 0, 100, false, 0), 100.0f);
  EXPECT_FLOAT_EQ(QuantizeValue(NAN, 0, 100, false, 0), 0.0f);
}

}  // namespace
}  // namespace sky
