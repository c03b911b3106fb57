#include "level/CountdownClock.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace sky {
namespace {

// Drives a clock with 1/60 s frames the way the engine's game time adds up, recording what it shows.
struct Driver {
  CountdownClock clock;
  double now = 0;  // game time: a sum of float frame deltas
  bool paused = false;
  std::vector<std::pair<double, std::string>> shown;
  int timeOuts = 0;
  bool ended = false;

  void Take(CountdownClock::Step s) {
    if (s.show) shown.emplace_back(now, clock.Text());
    if (s.timedOut) ++timeOuts;
    if (s.ended) ended = true;
  }
  void Start(float duration) { Take(clock.Start(duration, paused, now)); }
  void RunFor(float seconds) {
    int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) {
      now += 1.0f / 60.0f;
      Take(clock.Advance(now, paused));
    }
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (auto& [time, text] : shown) t.push_back(text);
    return t;
  }
};

TEST(CountdownClock, DisplayRoundsTheWholeTimeBeforeSplitting) {
  struct Row {
    float seconds;
    const char* text;
  };
  const Row rows[] = {
      {125.0f, "02:05"},  // the worked example
      {59.6f, "01:00"},   // rounds up into the next minute instead of "00:60"
      {119.5f, "02:00"},  // half a second rounds up, again across the minute
      {59.4f, "00:59"},
      {3.0f, "00:03"},
      {0.0f, "00:00"},
      {-2.0f, "00:00"},   // never negative
      {3600.0f, "60:00"}, // minutes are not wrapped into hours
  };
  for (const Row& r : rows) EXPECT_EQ(CountdownClock::Format(r.seconds), r.text) << r.seconds;
}

TEST(CountdownClock, ThreeSecondMissionShowsEachSecondThenTimesOut) {
  Driver d;
  d.Start(3);
  // the full duration shows at once
  ASSERT_EQ(d.Texts(), (std::vector<std::string>{"00:03"}));
  d.RunFor(0.99f);
  EXPECT_EQ(d.shown.size(), 1u);  // not a second yet
  d.RunFor(2.0f);
  EXPECT_EQ(d.Texts(), (std::vector<std::string>{"00:03", "00:02", "00:01"}));
  EXPECT_NEAR(d.shown[1].first, 1.0f, 1e-3);
  EXPECT_NEAR(d.shown[2].first, 2.0f, 1e-3);
  EXPECT_EQ(d.timeOuts, 0);
  d.RunFor(0.02f);
  // at three seconds the last value was 00:01 and the mission fails once
  EXPECT_EQ(d.timeOuts, 1);
  EXPECT_TRUE(d.ended);
  d.RunFor(5);
  EXPECT_EQ(d.timeOuts, 1);
  EXPECT_EQ(d.shown.size(), 3u);
}

TEST(CountdownClock, PauseTakesNoTimeButTheRunningSecondCounts) {
  Driver d;
  d.Start(10);
  d.RunFor(0.5f);
  d.paused = true;  // half-way through the first second
  d.RunFor(7.5f);   // a long pause
  // the running second finished during the pause, without showing
  EXPECT_EQ(d.Texts(), (std::vector<std::string>{"00:10"}));
  EXPECT_FLOAT_EQ(d.clock.Remaining(), 9.0f);
  d.paused = false;
  d.RunFor(1.0f / 60.0f);
  // resuming shows the value it paused on, the frame it resumes
  EXPECT_EQ(d.Texts().back(), "00:09");
  double resumedAt = d.now;
  d.RunFor(9.05f);
  EXPECT_EQ(d.timeOuts, 1);
  EXPECT_EQ(d.shown.back().second, "00:01");
  EXPECT_NEAR(d.shown.back().first - resumedAt, 8.0f, 1e-3);
}

TEST(CountdownClock, ZeroReachedWhilePausedEndsWithoutFailing) {
  Driver d;
  d.Start(1);
  d.RunFor(0.5f);
  d.paused = true;
  d.RunFor(1.0f);
  EXPECT_TRUE(d.ended);
  EXPECT_EQ(d.timeOuts, 0);
  d.paused = false;
  d.RunFor(2.0f);
  EXPECT_EQ(d.timeOuts, 0);  // it does not come back on resume
}

TEST(CountdownClock, StartingAgainRestartsFromTheFullDuration) {
  Driver d;
  d.Start(5);
  d.RunFor(2.5f);
  d.Start(5);  // the mission starts again after its cutscene
  EXPECT_EQ(d.Texts().back(), "00:05");
  d.RunFor(0.98f);
  EXPECT_EQ(d.Texts().back(), "00:05");  // the new second began at the restart
  d.RunFor(0.04f);
  EXPECT_EQ(d.Texts().back(), "00:04");
  d.RunFor(4.0f);
  EXPECT_EQ(d.timeOuts, 1);
}

TEST(CountdownClock, EdgeStarts) {
  Driver zero;
  zero.Start(0);  // no time at all: fails at once
  EXPECT_EQ(zero.timeOuts, 1);
  EXPECT_TRUE(zero.shown.empty());

  Driver pausedStart;
  pausedStart.paused = true;
  pausedStart.Start(4);
  pausedStart.RunFor(3);
  EXPECT_TRUE(pausedStart.shown.empty());  // shows nothing until resumed
  pausedStart.paused = false;
  pausedStart.RunFor(1.0f / 60.0f);
  EXPECT_EQ(pausedStart.Texts(), (std::vector<std::string>{"00:04"}));

  Driver cancelled;
  cancelled.Start(2);
  cancelled.clock.Cancel();
  cancelled.RunFor(3);
  EXPECT_EQ(cancelled.timeOuts, 0);
  EXPECT_FALSE(cancelled.clock.Running());
}

}  // namespace
}  // namespace sky
