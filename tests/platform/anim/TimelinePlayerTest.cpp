#include "platform/anim/TimelinePlayer.h"

#include <gtest/gtest.h>

namespace sky {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Frames until the player reports its stop, or -1 within the limit.
int FramesUntilStopped(TimelinePlayer& p, int limit) {
  for (int i = 1; i <= limit; ++i)
    if (p.Advance(kFrame)) return i;
  return -1;
}

TEST(TimelinePlayer, StopsOnceAtTheEndOrWhenStopped) {
  TimelinePlayer p;
  p.duration = 2.0f;
  p.Play();
  EXPECT_EQ(FramesUntilStopped(p, 200), 120);  // two seconds of game time
  EXPECT_EQ(p.State(), TimelineState::Stopped);
  EXPECT_FLOAT_EQ(p.Time(), 2.0f);             // the last frame stays shown
  EXPECT_FALSE(p.Advance(kFrame));             // and reports no second stop
  EXPECT_FALSE(p.Stop());
  p.Play();
  EXPECT_FLOAT_EQ(p.Time(), 0.0f);
  p.Advance(0.5f);
  p.Pause();
  EXPECT_FALSE(p.Advance(5.0f));               // paused: no time passes
  p.Play();                                    // resumes where it was
  EXPECT_FLOAT_EQ(p.Time(), 0.5f);
  EXPECT_TRUE(p.Stop());
}

TEST(TimelinePlayer, HoldAndLoopNeverStopOnTheirOwn) {
  TimelinePlayer hold;
  hold.duration = 1.0f;
  hold.wrap = TimelineWrap::Hold;
  hold.Play();
  EXPECT_EQ(FramesUntilStopped(hold, 120), -1);
  EXPECT_FLOAT_EQ(hold.Time(), 1.0f);
  TimelinePlayer loop;
  loop.duration = 1.0f;
  loop.wrap = TimelineWrap::Loop;
  loop.Play();
  loop.Advance(2.25f);
  EXPECT_NEAR(loop.Time(), 0.25f, 1e-5f);
  EXPECT_EQ(loop.State(), TimelineState::Playing);
  // an empty timeline stops at its first frame
  TimelinePlayer empty;
  empty.Play();
  EXPECT_TRUE(empty.Advance(kFrame));
}

}  // namespace
}  // namespace sky
