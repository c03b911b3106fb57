// Timed sequences and delayed calls in game time: waits across time-scale changes, ownership (stopped on
// deactivate and destroy, kept on disable), awaiting another sequence, exceptions.
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "support/Sim.h"

namespace sky {
namespace {

// Records what a sequence did and when: a note carries the number of the frame it was made on, so
// half@31 pins a wait to an exact frame.
class Runner : public Component {
 public:
  std::vector<std::string> log;
  int counter = 0;
  void Note(const std::string& s) { log.push_back(s + "@" + std::to_string(GetEngine().GetTime().FrameCount())); }
};

void Register(TypeRegistry& r) { r.Register<Runner>("Runner"); }

Sequence Waits(Ref<Runner> r) {
  r->Note("start");
  co_await Seconds(0.5);
  r->Note("half");
  co_await NextFrame();
  r->Note("next");
  co_await RealSeconds(1);
  r->Note("real");
}

// Never returns by itself; it ends when it is stopped. The wait comes before the increment, so the
// step run inside StartSequence counts nothing and the counter equals the frames since the start.
Sequence Counts(Ref<Runner> r) {
  for (;;) {
    co_await NextFrame();
    ++r->counter;
  }
}

bool CounterAtThree(Ref<Runner> r) { return r->counter >= 3; }

Sequence Inner(Ref<Runner> r) {
  r->Note("inner");
  co_await Seconds(0.1);
  r->Note("inner-done");
}

// Inner's first step runs inside the co_await, so both opening notes fall on one frame. Outer
// resumes in the same frame in which Inner finishes.
Sequence Outer(Ref<Runner> r) {
  r->Note("outer");
  co_await Inner(r);
  r->Note("outer-done");
}

Sequence Throws(Ref<Runner>) {
  co_await NextFrame();
  throw std::runtime_error("boom");
}

// Destroys its own owner mid-step and then waits: it must end at that wait, before the owner is freed.
Sequence DestroysOwner(Ref<Runner> r, int* stepsAfter) {
  Destroy(r->GetNode());
  ++*stepsAfter;
  co_await NextFrame();
  ++*stepsAfter;
}

// Stops every sequence of its owner, itself included, then goes on to its next wait.
Sequence StopsAll(Ref<Runner> r, int* steps) {
  co_await NextFrame();
  r->StopAllSequences();
  ++*steps;
  co_await NextFrame();
  ++*steps;
}

// The runner sits under a parent so that a test can deactivate an ancestor rather than the node
// itself. The raw pointer is good only until the node is destroyed; a test that looks at the
// runner afterwards holds a Ref.
struct Fixture {
  Sim sim{Register};
  Runner* runner;
  Fixture() {
    sim.LoadJson(R"({"nodes": [{"name": "Parent", "children": [{"name": "R", "components": [{"type": "Runner"}]}]}]})");
    runner = sim.Get<Runner>("Parent/R");
  }
};

TEST(Sequences, WaitsInGameTimeRealTimeAndFrames) {
  Fixture f;
  f.sim.Frames(1);  // frame 1
  f.runner->StartSequence(Waits(f.runner));
  // First step at once; 0.5 s of game time = 30 frames later; then one frame; then 60 frames of real time.
  f.sim.Frames(100);
  EXPECT_EQ(f.runner->log, (std::vector<std::string>{"start@1", "half@31", "next@32", "real@92"}));
}

// At 60 frames a second the first 15 frames give 0.25 s; at half scale the other 0.25 s takes 30
// frames, so the first wait ends on frame 45. NextFrame still passes at scale 0, on frame 46, and
// one real second later is frame 106, the last of the 61.
TEST(Sequences, GameTimeWaitsFollowTheTimeScaleButRealTimeDoesNot) {
  Fixture f;
  f.runner->StartSequence(Waits(f.runner));
  f.sim.Frames(15);          // 0.25 s of game time
  f.sim.time().SetTimeScale(0.5f);
  f.sim.Frames(29);          // 0.2417 s more: not yet
  EXPECT_EQ(f.runner->log.size(), 1u);
  f.sim.Frames(1);           // 0.5 s reached
  EXPECT_EQ(f.runner->log.size(), 2u);
  f.sim.time().SetTimeScale(0);
  f.sim.Frames(61);          // paused: the real-time wait still ends
  EXPECT_EQ(f.runner->log.back(), "real@106");
}

TEST(Sequences, DeactivatingOrDestroyingTheOwnerStopsThemDisablingDoesNot) {
  Fixture f;
  f.runner->StartSequence(Counts(f.runner));
  f.sim.Frames(2);
  EXPECT_EQ(f.runner->counter, 2);
  f.runner->SetEnabled(false);
  f.sim.Frames(2);
  EXPECT_EQ(f.runner->counter, 4) << "disabling does not stop a sequence";
  f.runner->SetEnabled(true);
  f.sim.Find("Parent")->SetActive(false);
  f.sim.Frames(2);
  EXPECT_EQ(f.runner->counter, 4) << "deactivating the parent stops it";
  f.sim.Find("Parent")->SetActive(true);
  f.sim.Frames(2);
  EXPECT_EQ(f.runner->counter, 4) << "and it does not come back";
  f.runner->StartSequence(Counts(f.runner));
  // One, not two: the sequence stopped by the deactivation is no longer held, only the new one is.
  EXPECT_EQ(f.sim.engine().Sequences().Count(), 1u);
  // The count is read right after this with no frame in between, so the sequence has to end during
  // the Destroy call itself.
  Destroy(f.runner->GetNode());
  EXPECT_EQ(f.sim.engine().Sequences().Count(), 0u) << "destroy ends it before the component goes";
  f.sim.Frames(2);
}

TEST(Sequences, UntilAndAwaitingAnotherSequence) {
  Fixture f;
  f.runner->StartSequence(Counts(f.runner));
  f.runner->StartSequence(Outer(f.runner));
  EXPECT_EQ(f.runner->log, (std::vector<std::string>{"outer@0", "inner@0"}));
  f.sim.Frames(6);
  EXPECT_EQ(f.runner->log, (std::vector<std::string>{"outer@0", "inner@0", "inner-done@6", "outer-done@6"}));
  Ref<Runner> ref = f.runner;
  bool reached = false;
  f.runner->counter = 0;
  // Parameters of a plain function are copied into the coroutine frame. A coroutine lambda would
  // read its captures from the closure object, which could be gone by the time the sequence
  // resumes.
  struct Local {
    static Sequence WaitFor(Ref<Runner> r, bool* flag) {
      co_await Until([r] { return CounterAtThree(r); });
      *flag = true;
    }
  };
  // Counts is stepped before this sequence: in the third frame the counter is already 3 when Until
  // tests it. Checked in the other order, the condition would see 2 and hold one frame later.
  f.runner->StartSequence(Local::WaitFor(ref, &reached));
  f.sim.Frames(2);
  EXPECT_FALSE(reached);
  f.sim.Frames(1);
  EXPECT_TRUE(reached);
}

TEST(Sequences, AnExceptionEndsOnlyThatSequenceAndIsLoggedWithTheNodePath) {
  Fixture f;
  LogCapture log;
  f.runner->StartSequence(Throws(f.runner));
  f.runner->StartSequence(Counts(f.runner));
  f.sim.Frames(3);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Parent/R"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
  EXPECT_EQ(f.runner->counter, 3);
}

TEST(Sequences, ASequenceThatDestroysOrStopsItsOwnerEndsAtItsNextWait) {
  Fixture f;
  int after = 0, stops = 0;
  f.runner->StartSequence(StopsAll(f.runner, &stops));
  f.sim.Frames(3);
  EXPECT_EQ(stops, 1);
  Ref<Runner> ref = f.runner;
  f.runner->StartSequence(DestroysOwner(f.runner, &after));
  EXPECT_EQ(after, 1) << "the step that destroyed the owner finishes";
  f.sim.Frames(3);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(f.sim.engine().Sequences().Count(), 0u);
}

TEST(DelayedCalls, InvokeRepeatingKeepsItsScheduleAndCanBeCancelled) {
  Fixture f;
  std::vector<uint64_t> at;
  Time& t = f.sim.time();
  CallHandle h = f.runner->InvokeRepeating(0.5f, 0.25f, [&] { at.push_back(t.FrameCount()); });
  CallHandle once = f.runner->Invoke(0.1f, [&] { at.push_back(1000 + t.FrameCount()); });
  f.sim.Frames(60);
  // 0.5 s is frame 30, and each further 0.25 s is 15 frames. The single call adds 1000 to its
  // frame number, so 1006 is that call on frame 6 and can't be taken for a repeat.
  EXPECT_EQ(at, (std::vector<uint64_t>{1006, 30, 45, 60}));
  EXPECT_FALSE(once.Running());
  h.Stop();
  f.sim.Frames(30);
  EXPECT_EQ(at.size(), 4u);
}

}  // namespace
}  // namespace sky
