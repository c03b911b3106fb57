// The physics phase, frame by frame on the virtual clock: steps per frame for several time scales and step
// sizes, the frame-time cap, the 16-step limit, and refused settings.
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "support/Sim.h"

namespace sky {
namespace {

class StepCounter : public Component {
 public:
  // `steps` and `frames` are counted apart because one frame may hold no physics step or several.
  int steps = 0, frames = 0;
  float stepDelta = 0;
  void OnPhysicsStep() {
    ++steps;
    // DeltaTime is read inside the step, where it should be the step size and not the frame time.
    // Only the last step's value is kept.
    stepDelta = GetEngine().GetTime().DeltaTime();
  }
  void OnFrame() { ++frames; }
};

// The name has to match the "type" in the scenes below, which is how LoadJson finds the component.
void Register(TypeRegistry& r) { r.Register<StepCounter>("StepCounter"); }

// expectedSteps is frames / 60 * timeScale / step. Half speed gives 1 * 0.5 / 0.02 = 25; scaling
// the step too gives 0.2 / 0.004 = 50.
struct StepCase {
  const char* what;
  float timeScale;
  float step;
  int frames;
  int expectedSteps;
};

TEST(FrameLoop, PhysicsStepsPerFrameFollowScaleAndStep) {
  const StepCase cases[] = {
      {"normal speed, 0.02 s steps: 60 frames = 1 s = 50 steps", 1.0f, 0.02f, 60, 50},
      {"half speed", 0.5f, 0.02f, 60, 25},
      {"briefing slow motion 0.2 with the step scaled too", 0.2f, 0.004f, 60, 50},
      {"slow motion 0.2, unscaled step", 0.2f, 0.02f, 60, 10},
      {"paused: no steps", 0.0f, 0.02f, 60, 0},
      {"step equal to the frame", 1.0f, 1.0f / 60.0f, 60, 60},
      {"double speed", 2.0f, 0.02f, 60, 100},
      {"zero step is legal: no steps", 1.0f, 0.0f, 60, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new Sim for each row, so no leftover time from the previous row adds a step.
    Sim sim(Register);
    sim.engine().GetTime().SetTimeScale(c.timeScale);
    sim.engine().GetTime().SetFixedDeltaTime(c.step);
    sim.LoadJson(R"({"nodes": [{"name": "A", "components": [{"type": "StepCounter"}]}]})");
    sim.Frames(c.frames);
    auto* counter = sim.Get<StepCounter>("A");
    EXPECT_EQ(counter->steps, c.expectedSteps);
    EXPECT_EQ(counter->frames, c.frames);
    // Without a step stepDelta was never written, so there is nothing to compare.
    if (c.expectedSteps > 0) {
      EXPECT_FLOAT_EQ(counter->stepDelta, c.step) << "DeltaTime inside a step is the step";
    }
    // Game time follows frames and scale, not steps: the zero-step row still reaches 1 s, the
    // paused row stays at 0.
    EXPECT_NEAR(sim.time().GameTime(), c.frames / 60.0 * c.timeScale, 1e-9);
  }
}

TEST(FrameLoop, AStallIsCappedAtTheMaximumFrameTimeAndAtSixteenSteps) {
  Sim sim(Register);
  sim.LoadJson(R"({"nodes": [{"name": "A", "components": [{"type": "StepCounter"}]}]})");
  Time& t = sim.time();
  t.SetMaximumDeltaTime(0.1f);
  sim.engine().RunFrame(2.0);  // a two-second stall
  EXPECT_EQ(sim.Get<StepCounter>("A")->steps, 5) << "0.1 s cap / 0.02 s steps";
  EXPECT_NEAR(t.GameTime(), 0.1, 1e-6);
  // The cap limits game time only; the unscaled delta still reports the whole stall.
  EXPECT_FLOAT_EQ(t.UnscaledDeltaTime(), 2.0f);

  // Lifts the cap out of the way so that the step limit is what bites: 1.0 / 0.01 asks for 100
  // steps, 16 run and 84 are dropped. The total of 84 also shows that the first stall dropped
  // none.
  t.SetMaximumDeltaTime(1.0f);
  t.SetFixedDeltaTime(0.01f);
  sim.engine().RunFrame(1.0);  // would need 100 steps
  EXPECT_EQ(sim.Get<StepCounter>("A")->steps, 5 + Time::kMaxStepsPerFrame);
  EXPECT_EQ(t.DroppedSteps(), 84u);
}

TEST(FrameLoop, ChangesMadeInsideTheFrameApplyFromTheNextPhysicsPhase) {
  Sim sim(Register);
  sim.LoadJson(R"({"nodes": [{"name": "A", "components": [{"type": "StepCounter"}]}]})");
  auto* c = sim.Get<StepCounter>("A");
  sim.Frames(3);  // 0.05 s: 2 steps, 0.01 s left over
  EXPECT_EQ(c->steps, 2);
  sim.time().SetTimeScale(0);
  sim.Frames(10);
  EXPECT_EQ(c->steps, 2) << "paused";
  // One frame adds about 0.0167 s, too little for a 0.02 s step, so the third step can only come
  // if the 0.01 s left before the pause is still there.
  sim.time().SetTimeScale(1);
  sim.Frames(1);  // 0.01 + 0.0167 >= 0.02
  EXPECT_EQ(c->steps, 3) << "the accumulator was kept through the pause";
}

TEST(FrameLoop, BadSettingsAreRefusedWithAnError) {
  Sim sim(Register);
  LogCapture log;
  Time& t = sim.time();
  t.SetFixedDeltaTime(-0.02f);
  // NaN compares false with everything, so a plain "less than zero" test would let it through.
  t.SetFixedDeltaTime(std::numeric_limits<float>::quiet_NaN());
  t.SetTimeScale(-1);
  // Zero is refused here, although it is legal as a step size.
  t.SetMaximumDeltaTime(0);
  EXPECT_FLOAT_EQ(t.FixedDeltaTime(), 0.02f);
  EXPECT_FLOAT_EQ(t.TimeScale(), 1.0f);
  EXPECT_GT(t.MaximumDeltaTime(), 0.0f);
  EXPECT_EQ(log.Count(LogLevel::Error), 4);
}

TEST(FrameLoop, HeadlessClockIsExactlyOneSixtiethPerFrame) {
  Sim sim(Register);
  sim.Frames(120);
  EXPECT_EQ(sim.time().FrameCount(), 120u);
  EXPECT_NEAR(sim.time().RealtimeSinceStartup(), 2.0, 1e-9);
  // The constant is the headless wall clock's starting value. Near 1.77e9 neighbouring doubles are
  // about 2.4e-7 apart, so the tolerance is wider than the 1e-9 above.
  EXPECT_NEAR(sim.engine().GetClock().WallSeconds() - 1767225600.0, 2.0, 1e-6);
}

}  // namespace
}  // namespace sky
