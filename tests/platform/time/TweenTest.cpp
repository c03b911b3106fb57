// Tweens on game time: easing ends, delay, loops, completion, time-scale changes, death with the target,
// two tweens on one property, shortest-path rotation, shake (seeded, randomness, snapping, fade) and punch.
#include <gtest/gtest.h>

#include "platform/scene/EulerAngles.h"
#include "platform/time/Tweens.h"
#include "support/Sim.h"

namespace sky {
namespace {

struct Fixture {
  Sim sim{std::function<void(TypeRegistry&)>{}};
  Node* node;
  Fixture() {
    sim.LoadJson(R"({"nodes": [{"name": "N"}]})");
    node = sim.Find("N");
  }
};

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Relies on InOutBounce being the last enumerator and on values without gaps from 0; a curve
  // added after it would go untested. The trace gives the number of the failing curve.
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    SCOPED_TRACE(e);
    EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0), 0, 1e-6);
    EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1), 1, 1e-6);
  }
  EXPECT_NEAR(Evaluate(Ease::OutQuad, 0.5f), 0.75f, 1e-6);
  EXPECT_NEAR(Evaluate(Ease::Linear, 0.3f), 0.3f, 1e-6);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f) << "back overshoots";
}

TEST(Tweens, MoveFollowsGameTimeAcrossTimeScaleChanges) {
  Fixture f;
  bool done = false;
  Tweens::Move(*f.node, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
  f.sim.Frames(30);
  EXPECT_NEAR(f.node->GetTransform().Position().x, 5.0f, 1e-3);
  f.sim.time().SetTimeScale(0);
  f.sim.Frames(30);
  EXPECT_NEAR(f.node->GetTransform().Position().x, 5.0f, 1e-3) << "frozen";
  // Half of the move is left, 0.5 s of game time, which takes 60 frames at this scale: still
  // running after 59, done on the next.
  f.sim.time().SetTimeScale(0.5f);
  f.sim.Frames(59);
  EXPECT_FALSE(done);
  f.sim.Frames(1);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(f.node->GetTransform().Position().x, 10.0f);
}

// No ease is set, so the default curve shows: 15 of 30 frames give 0.75, the quadratic-out value
// at one half, 1 - 0.5 * 0.5. In frames, the delay ends at 30, the outward loop at 60 and the way
// back at 90. Completion is reported once for the whole tween, not once per loop.
TEST(Tweens, DelayLoopsAndDefaultEase) {
  Fixture f;
  std::vector<float> seen;
  int completes = 0;
  Tweens::Float(*f.node, 0, 1, 0.5f, [&](float v) { seen.push_back(v); })
      .SetDelay(0.5f)
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete([&] { ++completes; });
  f.sim.Frames(29);
  EXPECT_TRUE(seen.empty()) << "still in its delay";
  f.sim.Frames(1);
  ASSERT_EQ(seen.size(), 1u) << "the delay is over: the start value is written";
  EXPECT_NEAR(seen[0], 0.0f, 1e-5);
  f.sim.Frames(15);  // half-way through the first loop, quadratic out
  EXPECT_NEAR(seen.back(), 0.75f, 1e-3);
  f.sim.Frames(15);
  EXPECT_NEAR(seen.back(), 1.0f, 1e-6);
  f.sim.Frames(30);  // the yoyo loop comes back
  EXPECT_NEAR(seen.back(), 0.0f, 1e-6);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(f.sim.engine().GetTweens().Count(), 0u);
}

TEST(Tweens, ATweenDiesWithItsTargetWithoutCallbacks) {
  Fixture f;
  bool done = false;
  Tweens::Move(*f.node, {1, 0, 0}, 1).OnComplete([&] { done = true; });
  f.sim.Frames(10);
  Destroy(*f.node);
  f.sim.Frames(60);
  EXPECT_FALSE(done);
  EXPECT_EQ(f.sim.engine().GetTweens().Count(), 0u);
}

TEST(Tweens, ANewTweenOnThePropertyDoesNotCancelTheRunningOne) {
  Fixture f;
  Tween a = Tweens::MoveLocal(*f.node, {10, 0, 0}, 1).SetEase(Ease::Linear);
  f.sim.Frames(30);
  Tween b = Tweens::MoveLocal(*f.node, {0, 0, 0}, 2).SetEase(Ease::Linear);
  f.sim.Frames(1);
  EXPECT_TRUE(a.IsActive());
  EXPECT_TRUE(b.IsActive());
  // Now at frame 61: the first tween has had its full 60 frames and must report completion
  // although a newer one writes the same property. The second has run 31 of its 120.
  f.sim.Frames(30);
  EXPECT_TRUE(a.IsComplete());
  EXPECT_TRUE(b.IsActive());
}

TEST(Tweens, RotateTakesTheShortestPath) {
  Fixture f;
  // From 350 to 10 is 20 degrees upward through 360, so half-way is 0. Going down instead would
  // cover 340 degrees and stand at 180 at that moment.
  f.node->GetTransform().SetEulerAngles({0, 350, 0});
  Tweens::Rotate(*f.node, {0, 10, 0}, 1).SetEase(Ease::Linear);
  f.sim.Frames(30);
  EXPECT_NEAR(f.node->GetTransform().EulerAngles().y, 0.0f, 0.05f) << "through 0, not through 180";
  f.sim.Frames(30);
  EXPECT_NEAR(f.node->GetTransform().EulerAngles().y, 10.0f, 0.05f);
}

TEST(Tweens, LookAtAndScale) {
  Fixture f;
  Tweens::LookAt(*f.node, {10, 0, 0}, 0.5f);
  Tweens::Scale(*f.node, 2.0f, 0.5f);
  f.sim.Frames(30);
  Vec3 fwd = f.node->GetTransform().Forward();
  EXPECT_NEAR(fwd.x, 1.0f, 1e-4);
  EXPECT_NEAR(f.node->GetTransform().LocalScale().y, 2.0f, 1e-5);
}

TEST(Tweens, ShakeAndPunchReturnToTheStart) {
  Fixture f;
  f.node->GetTransform().SetLocalPosition({1, 2, 3});
  Tweens::ShakePosition(*f.node, 0.5f, {1, 1, 1});
  f.sim.Frames(10);
  EXPECT_GT(glm::length(f.node->GetTransform().LocalPosition() - Vec3{1, 2, 3}), 1e-4f) << "moving";
  f.sim.Frames(20);
  EXPECT_LT(glm::length(f.node->GetTransform().LocalPosition() - Vec3{1, 2, 3}), 1e-5f);
  Tweens::PunchScale(*f.node, {0.5f, 0.5f, 0.5f}, 0.5f);
  f.sim.Frames(1);
  EXPECT_GT(f.node->GetTransform().LocalScale().x, 1.0f) << "first pushed the punch's way";
  f.sim.Frames(29);
  EXPECT_NEAR(f.node->GetTransform().LocalScale().x, 1.0f, 1e-5);
}

struct ShakeRun {
  std::vector<Vec3> offsets;  // from the start position, one per frame of a one-second shake
  uint32_t gameplayAfter;     // the next draw of the gameplay stream once it is over
};

// Runs one shake in a Sim of its own, so the random streams start afresh from the seed and two
// runs can be compared exactly. Sixty frames cover the whole second, which makes the last offset
// the resting one. The gameplay draw is taken only after that.
ShakeRun RunShake(uint64_t seed, Vec3 strength, float randomness, bool snapping = false, bool fadeOut = true,
                  ShakeRandomness mode = ShakeRandomness::Full) {
  SimOptions options;
  options.seed = seed;
  Sim sim(options);
  // The start x lies half a unit off the grid, so snapping has to round the offset and not the
  // position: an offset of 3 gives 3.5, and 3.5 - 0.5 is exactly 3 again.
  sim.LoadJson(R"({"nodes": [{"name": "N", "transform": {"position": [0.5, 2, 0]}}]})");
  Node* n = sim.Find("N");
  Tweens::ShakePosition(*n, 1.0f, strength, 10, randomness, snapping, fadeOut, mode);
  ShakeRun run;
  for (int i = 0; i < 60; ++i) {
    sim.Frames(1);
    run.offsets.push_back(n->GetTransform().LocalPosition() - Vec3{0.5f, 2, 0});
  }
  run.gameplayAfter = sim.engine().Gameplay().NextU32();
  return run;
}

// The range runs from the first index up to but not including the second, which must not exceed
// the size. An empty range gives 0.
float LargestIn(const std::vector<Vec3>& v, size_t from, size_t to) {
  float m = 0;
  for (size_t i = from; i < to; ++i) m = std::max(m, glm::length(v[i]));
  return m;
}

TEST(Tweens, ShakeRepeatsForASeedFromTheCosmeticStreamOnly) {
  ShakeRun a = RunShake(7, {1, 1, 1}, 90), b = RunShake(7, {1, 1, 1}, 90), c = RunShake(8, {1, 1, 1}, 90);
  EXPECT_EQ(a.offsets, b.offsets) << "the same seed gives the same shake";
  EXPECT_NE(a.offsets, c.offsets) << "another seed, another shake";
  SimOptions options;
  options.seed = 7;
  // This Sim never shakes, so its first gameplay draw is what the untouched stream gives. A shake
  // that drew from that stream would have moved run a further along it.
  Sim still(options);
  EXPECT_EQ(a.gameplayAfter, still.engine().Gameplay().NextU32()) << "shaking draws nothing from gameplay";
  EXPECT_EQ(a.offsets.back(), Vec3{0});
}

// Offsets of a flat shake (z strength 0) with a given spread: none turns aside, all may, half stays opposed.
TEST(Tweens, ShakeRandomnessBoundsHowFarEachBeatTurnsFromTheLast) {
  // Measures how far offsets stray from the line of the first clear one. With that direction (1,
  // 0), an offset of (-0.5, 0) counts 0 and (0, 0.5) counts 0.5, so straight reversals add
  // nothing. Offsets up to 0.05 can't set the direction: rounding would dominate it, and a zero
  // vector has none.
  auto sideways = [](const ShakeRun& run) {
    Vec3 first{0};
    for (Vec3 o : run.offsets)
      if (glm::length(o) > 0.05f) { first = glm::normalize(o); break; }
    float most = 0;
    for (Vec3 o : run.offsets) {
      EXPECT_EQ(o.z, 0.0f) << "a flat shake stays in its plane";
      most = std::max(most, glm::length(glm::cross(first, o)));
    }
    return most;
  };
  EXPECT_LT(sideways(RunShake(3, {1, 1, 0}, 0)), 1e-4f) << "randomness 0 goes straight back and forth";
  EXPECT_GT(sideways(RunShake(3, {1, 1, 0}, 180)), 0.2f) << "randomness 180 goes anywhere";
  // Ten beats a second land every sixth frame; harmonic keeps each one within 90 degrees of the reverse of
  // the last, so two beats in a row never point the same way.
  auto sameWay = [](const ShakeRun& run) {
    float most = -1;
    // Index 5 is frame 6, the first beat. The bound keeps out index 59, where the shake is back at
    // zero, because normalising a zero vector gives NaN. The last pair compared is therefore 47
    // and 53.
    for (size_t i = 5; i + 6 < 59; i += 6)
      most = std::max(most, glm::dot(glm::normalize(run.offsets[i]), glm::normalize(run.offsets[i + 6])));
    return most;
  };
  // A turn of exactly 90 degrees gives a dot product of 0, so the small margin only covers
  // rounding.
  EXPECT_LT(sameWay(RunShake(3, {1, 1, 0}, 180, false, true, ShakeRandomness::Harmonic)), 1e-3f);
  EXPECT_GT(sameWay(RunShake(3, {1, 1, 0}, 180)), 0.0f) << "full randomness may keep going the same way";
}

TEST(Tweens, ShakeSnapsToWholeUnitsAndFadesOnlyWhenAsked) {
  ShakeRun snapped = RunShake(5, {3, 3, 0}, 90, true);
  for (Vec3 o : snapped.offsets) EXPECT_EQ(o, glm::round(o)) << "whole units, also between beats";
  // The shortest whole offset other than zero has length 1, so 0.5 tells real movement from
  // offsets that were all rounded away.
  EXPECT_GT(LargestIn(snapped.offsets, 0, 60), 0.5f) << "and it still moves";
  // With the fade, the last quarter is small; without it the beats there are as strong as the first ones.
  ShakeRun fading = RunShake(5, {1, 1, 0}, 0), steady = RunShake(5, {1, 1, 0}, 0, false, false);
  EXPECT_LT(LargestIn(fading.offsets, 45, 60), 0.3f);
  EXPECT_GT(LargestIn(steady.offsets, 45, 60), 0.6f);
  EXPECT_EQ(steady.offsets.back(), Vec3{0}) << "ends at the start all the same";
}

TEST(Tweens, IgnoringTheTimeScaleRunsWhilePaused) {
  Fixture f;
  f.sim.time().SetTimeScale(0);
  float v = 0;
  Tweens::Float(*f.node, 0, 1, 0.5f, [&](float x) { v = x; }).SetIgnoreTimeScale();
  // Real time passes in these frames even at scale 0, so 30 of them finish the half second.
  f.sim.Frames(30);
  EXPECT_FLOAT_EQ(v, 1.0f);
}

}  // namespace
}  // namespace sky
