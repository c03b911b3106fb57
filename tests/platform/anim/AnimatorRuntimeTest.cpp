#include "platform/anim/AnimatorRuntime.h"

#include <gtest/gtest.h>

namespace sky {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A civilian: idles in a loop, "hang" swings it onto the rope, after which it dangles; "wave" from any state.
AnimatorGraph CivilianGraph() {
  AnimatorGraph g;
  Clip idle{"Idle", 1.0f, true, {{"", AnimChannel::PositionY, Curve::Linear(0, 0, 1, 1)}}, {}};
  Clip grab{"Grab", 0.5f, false, {{"Arm", AnimChannel::RotationZ, Curve::Linear(0, 0, 0.5f, 90)}}, {{0.25f, "PlayGrabSound"}}};
  Clip dangle{"Dangle", 2.0f, true, {}, {}};
  Clip wave{"Wave", 0.3f, false, {}, {}};
  g.clips = {idle, grab, dangle, wave};
  g.states = {{"Idle", "Idle"}, {"Grab", "Grab"}, {"Dangle", "Dangle", 0.5f}, {"Wave", "Wave"}};
  g.transitions = {{"Idle", "Grab", "hang"}, {"Grab", "Dangle", ""}, {"*", "Wave", "wave"}, {"Wave", "Idle", ""}};
  return g;
}

struct Recorder : ClipTarget {
  std::vector<std::pair<std::string, float>> values;
  void Apply(size_t, const ClipTrack& track, float value) override { values.emplace_back(track.path, value); }
};

TEST(AnimatorRuntime, TriggersAndExitTimesFollowGameTime) {
  const AnimatorGraph g = CivilianGraph();
  ASSERT_EQ(g.Validate(), "");
  AnimatorRuntime a(g);
  std::vector<const ClipEvent*> events;
  // frame-by-frame timeline, one row per moment
  for (int i = 0; i < 30; ++i) a.Update(kFrame, &events);
  EXPECT_EQ(a.CurrentStateName(), "Idle");  // half a second of idling
  a.SetTrigger("hang");
  a.Update(kFrame, &events);  // the trigger is taken at the start of the next update
  EXPECT_EQ(a.CurrentStateName(), "Grab");
  EXPECT_FALSE(a.IsTriggerSet("hang"));
  EXPECT_NEAR(a.StateTime(), kFrame, 1e-6f);
  for (int i = 0; i < 14; ++i) a.Update(kFrame, &events);  // 0.25 s into the grab
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->op, "PlayGrabSound");
  Recorder rec;
  a.Sample(rec);
  ASSERT_EQ(rec.values.size(), 1u);
  EXPECT_NEAR(rec.values[0].second, 45.0f, 0.01f);
  for (int i = 0; i < 15; ++i) a.Update(kFrame, &events);  // 0.5 s: the grab is over
  EXPECT_EQ(a.CurrentStateName(), "Dangle");
  a.Update(0.2f, &events);  // Dangle plays at half speed
  EXPECT_NEAR(a.StateTime(), 0.1f, 1e-5f);
  EXPECT_EQ(events.size(), 1u);  // the grab sound fired once
}

TEST(AnimatorRuntime, PendingTriggersWaitAndAnyStateWins) {
  const AnimatorGraph g = CivilianGraph();
  AnimatorRuntime a(g);
  a.Play("Dangle");
  a.SetTrigger("hang");  // no transition from Dangle takes it: it stays set
  a.Update(kFrame);
  EXPECT_EQ(a.CurrentStateName(), "Dangle");
  EXPECT_TRUE(a.IsTriggerSet("hang"));
  a.SetTrigger("wave");
  a.Update(kFrame);
  EXPECT_EQ(a.CurrentStateName(), "Wave");
  a.Update(0.3f);  // a long frame runs the wave to its end and carries on in Idle
  EXPECT_EQ(a.CurrentStateName(), "Idle");
  a.Update(kFrame);  // the old "hang" finally finds its transition
  EXPECT_EQ(a.CurrentStateName(), "Grab");
  a.ResetTrigger("wave");
  EXPECT_FALSE(a.Play("Nope"));
}

TEST(AnimatorGraph, ValidateNamesTheFault) {
  struct Row {
    void (*edit)(AnimatorGraph&);
    const char* message;
  };
  const Row rows[] = {
      {[](AnimatorGraph& g) { g.states[1].clip = "Missing"; }, "state \"Grab\" plays unknown clip \"Missing\""},
      {[](AnimatorGraph& g) { g.transitions[0].to = "Fly"; }, "transition 0 (Idle -> Fly): unknown state \"Fly\""},
      {[](AnimatorGraph& g) { g.transitions[2].trigger = ""; }, "transition 2 (* -> Wave): a transition from any state needs a trigger"},
      {[](AnimatorGraph& g) { g.defaultState = "Sleep"; }, "default state \"Sleep\" does not exist"},
      {[](AnimatorGraph& g) { g.states.push_back({"Idle", ""}); }, "state \"Idle\" is declared twice"},
      {[](AnimatorGraph& g) { g.clips[0].tracks[0].curve.keys = {{1, 0}, {0, 1}}; },
       "clip \"Idle\": keys of position.y on \"\" are not in time order"},
  };
  for (const Row& row : rows) {
    AnimatorGraph g = CivilianGraph();
    row.edit(g);
    EXPECT_EQ(g.Validate(), row.message);
  }
}

}  // namespace
}  // namespace sky
