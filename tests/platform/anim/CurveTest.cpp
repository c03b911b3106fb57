/*
 * Evaluates curves at chosen times and gathers clip events over spans of time, comparing both with
 * values worked out by hand. The curve cases are independent rows of one table. The event test
 * reuses one clip and one result list, which its helper empties after each reading.
 */
#include "platform/anim/Curve.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/Clip.h"

namespace sky {
namespace {

TEST(Curve, EvaluatesKeysTangentsAndHoldsOutside) {
  const Curve linear = Curve::Linear(0, 0, 2, 10);
  const Curve ease = Curve::EaseInOut(0, 0, 1, 1);
  const Curve steps = Curve::Steps({{0, 0}, {1, 1}, {2, 0}});
  struct Row {
    const Curve* curve;
    float t;
    float value;
  };
  const Row rows[] = {
      {&linear, 1.0f, 5.0f},  {&linear, -1.0f, 0.0f}, {&linear, 3.0f, 10.0f},
      {&ease, 0.5f, 0.5f},    {&ease, 0.25f, 0.15625f},  // smoothstep
      {&steps, 0.99f, 0.0f},  {&steps, 1.0f, 1.0f},     {&steps, 1.5f, 1.0f}, {&steps, 2.5f, 0.0f},
  };
  for (const Row& r : rows) EXPECT_NEAR(r.curve->Evaluate(r.t), r.value, 1e-5f) << r.t;
  EXPECT_EQ(Curve{}.Evaluate(1.0f), 0.0f);
  EXPECT_EQ(linear.Evaluate(NAN), 0.0f);
}

TEST(Clip, EventsFireOncePerPassInTimeOrder) {
  Clip clip;
  clip.length = 1.0f;
  clip.events = {{0.0f, "Start"}, {0.5f, "Mid"}};
  std::vector<const ClipEvent*> got;
  const auto names = [&] {
    std::string s;
    for (const auto* e : got) s += e->op + " ";
    got.clear();
    return s;
  };
  // A span leaves out its start and takes in its end: 0.25 to 0.5 fires Mid, and starting at -1
  // lets the event at 0 fire.
  CollectClipEvents(clip, -1.0f, 0.25f, got);  // play starts: the event at 0 is due
  EXPECT_EQ(names(), "Start ");
  CollectClipEvents(clip, 0.25f, 0.5f, got);
  EXPECT_EQ(names(), "Mid ");
  CollectClipEvents(clip, 0.5f, 0.5f, got);  // no time passed
  EXPECT_EQ(names(), "");
  clip.loop = true;
  // The times are not wrapped, so events fall due at 1.0, 1.5, 2.0 and 2.5.
  CollectClipEvents(clip, 0.75f, 2.6f, got);  // two laps in one long frame
  EXPECT_EQ(names(), "Start Mid Start Mid ");
  EXPECT_FLOAT_EQ(clip.LocalTime(2.25f), 0.25f);
}

}  // namespace
}  // namespace sky
