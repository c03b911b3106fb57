#include <gtest/gtest.h>

#include <cmath>

#include "platform/cameras/CameraAxis.h"
#include "platform/cameras/CameraMath.h"
#include "platform/cameras/FreeLookOrbit.h"

namespace sky {
namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(CameraLookRotation, PointsForwardAlongTheDirectionWithUpKept) {
  struct Case { glm::vec3 forward; };
  const Case cases[] = {{{0, 0, 1}}, {{1, 0, 0}}, {{0, 0, -3}}, {{1, -1, 2}}, {{-2, 0.5f, -1}}};
  for (const Case& c : cases) {
    const Quat q = CameraLookRotation(c.forward);
    ExpectNear(q * glm::vec3(0, 0, 1), glm::normalize(c.forward));
    // The right axis stays level, so the view never rolls.
    EXPECT_NEAR((q * glm::vec3(1, 0, 0)).y, 0.0f, 1e-5f);
    EXPECT_GT((q * glm::vec3(0, 1, 0)).y, 0.0f);
  }
}

TEST(CameraLookRotation, DegenerateDirectionsStillGiveARotation) {
  // Zero direction: identity.
  const Quat zero = CameraLookRotation({0, 0, 0});
  EXPECT_FLOAT_EQ(zero.w, 1.0f);
  // Straight down (parallel to up): forward is honoured and the result is a unit quaternion.
  const Quat down = CameraLookRotation({0, -5, 0});
  ExpectNear(down * glm::vec3(0, 0, 1), {0, -1, 0});
  EXPECT_NEAR(glm::length(down), 1.0f, 1e-5f);
}

TEST(AngleBetween, DegreesAndTheNearlyEqualCutoff) {
  const Quat id(1, 0, 0, 0);
  EXPECT_FLOAT_EQ(AngleBetween(id, id), 0.0f);
  EXPECT_NEAR(AngleBetween(id, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))), 90.0f, 1e-3f);
  // q and −q are the same rotation.
  EXPECT_FLOAT_EQ(AngleBetween(id, -id), 0.0f);
  // 0.01 degrees is under the cutoff and reads as no turn at all.
  EXPECT_FLOAT_EQ(AngleBetween(id, glm::angleAxis(glm::radians(0.01f), glm::vec3(0, 1, 0))), 0.0f);
}

TEST(FollowStep, StandsAtTheOffsetAndTurnsTowardsTheTargetByTheFraction) {
  const Quat facingX = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  struct Case { glm::vec3 offset; float fraction; float expectedAngleLeft; };
  const Case cases[] = {
      {{0, 0, -10}, 0.0f, 90.0f},   // fraction 0: no turn yet
      {{0, 0, -10}, 0.5f, 45.0f},   // halfway round
      {{0, 0, -10}, 3.0f, 0.0f},    // fractions above 1 clamp: looking straight at the target
      {{0, 0, 0}, 1.0f, -1.0f},     // standing on the target: the rotation is kept (checked below)
  };
  for (const Case& c : cases) {
    const CameraPose p = FollowStep(facingX, {1, 2, 3}, c.offset, c.fraction);
    ExpectNear(p.position, glm::vec3(1, 2, 3) + c.offset);
    if (c.expectedAngleLeft < 0) {
      EXPECT_FLOAT_EQ(AngleBetween(p.rotation, facingX), 0.0f);
      EXPECT_FALSE(std::isnan(p.rotation.w));
    } else {
      EXPECT_NEAR(AngleBetween(p.rotation, CameraLookRotation(-c.offset)), c.expectedAngleLeft, 0.01f);
    }
  }
}

TEST(CameraAxis, WrapsOrClampsAndIgnoresNaN) {
  struct Case { bool wrap; float min, max, start, delta, expected; };
  const Case cases[] = {
      {true, 0, 360, 350, 20, 10},     // wraps past the top
      {true, 0, 360, 10, -20, 350},    // and past the bottom
      {true, 0, 360, 0, 720, 0},       // whole turns vanish
      {false, 0, 1, 0.9f, 0.5f, 1},    // clamps at the top
      {false, 0, 1, 0.1f, -0.5f, 0},   // and at the bottom
      {false, 0, 1, 0.5f, NAN, 0.5f},  // a NaN delta changes nothing
  };
  for (const Case& c : cases) {
    CameraAxis axis{c.start, c.min, c.max, c.wrap};
    axis.Add(c.delta);
    EXPECT_NEAR(axis.value, c.expected, 1e-4f) << "start " << c.start << " delta " << c.delta;
  }
}

TEST(FreeLookOrbit, AngleSwingsRoundAndHeightBlendsBetweenRings) {
  FreeLookOrbit orbit;
  orbit.bottom = {0, 4};
  orbit.middle = {2, 10};
  orbit.top = {6, 2};
  ExpectNear(orbit.Offset(0, 0.5f), {0, 2, -10});    // behind the target on the middle ring
  ExpectNear(orbit.Offset(90, 0.5f), {-10, 2, 0});   // a quarter turn: behind a target facing +X
  ExpectNear(orbit.Offset(180, 1.0f), {0, 6, 2});    // in front, top ring
  ExpectNear(orbit.Offset(0, 0.0f), {0, 0, -4});     // bottom ring
  ExpectNear(orbit.Offset(0, 0.25f), {0, 1, -7});    // halfway between bottom and middle
  ExpectNear(orbit.Offset(0, 7.0f), {0, 6, -2});     // out-of-range heights clamp to the top ring
}

}  // namespace
}  // namespace sky
