#include <gtest/gtest.h>

#include <cmath>

#include "objectives/AirplaneSteering.h"
#include "platform/cameras/CameraMath.h"

namespace sky {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

float HeadingDegrees(glm::quat q) {
  const glm::vec3 f = q * glm::vec3(0, 0, 1);
  return glm::degrees(std::atan2(f.x, f.z));
}

float BankDegrees(glm::quat q) {
  // Height of the right wing tip: 0 when level.
  return glm::degrees(std::asin(std::clamp((q * glm::vec3(1, 0, 0)).y, -1.0f, 1.0f)));
}

TEST(AirplaneSteering, InsideTheDesiredDistanceNothingMoves) {
  AirplanePose pose;
  pose.rotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));  // banked, and keeps it
  const AirplanePose out = SteerTowards(pose, {0, 0, 10}, {}, kFrame);      // exactly the distance
  EXPECT_EQ(out.position, pose.position);
  EXPECT_EQ(out.rotation, pose.rotation);
}

TEST(AirplaneSteering, FacingTheTargetFliesLevelAtItsSpeed) {
  AirplanePose pose;
  AirplaneSteeringParams params;
  params.speed = 12.0f;
  const AirplanePose out = SteerTowards(pose, {0, 0, 100}, params, 0.5f);
  EXPECT_NEAR(out.position.z, 6.0f, 1e-5f);
  EXPECT_FLOAT_EQ(AngleBetween(out.rotation, pose.rotation), 0.0f);
}

TEST(AirplaneSteering, TargetStraightAboveClimbsWithHeadingZero) {
  AirplanePose pose;
  pose.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  AirplanePose out = pose;
  for (int i = 0; i < 240; ++i) out = SteerTowards(out, {0, 1000, 0}, {}, kFrame);
  EXPECT_NEAR(out.position.x, 0.0f, 1e-4f);
  EXPECT_NEAR(out.position.y, 20.0f, 1e-3f);  // 4 s at 5 m/s
  EXPECT_NEAR(HeadingDegrees(out.rotation), 0.0f, 1.0f);
}

TEST(AirplaneSteering, HeadingConvergesOnTheTargetWhileTheBankFadesOut) {
  struct Case { glm::vec3 target; float expectedHeading; };
  const Case cases[] = {
      {{1000, 0, 0}, 90.0f},     // target to the right
      {{-1000, 0, 0}, -90.0f},   // to the left
      {{700, 0, -700}, 135.0f},  // behind and to the right
  };
  for (const Case& c : cases) {
    AirplanePose pose;
    pose = SteerTowards(pose, c.target, {}, kFrame);
    // First frame: far from facing the target, so the aircraft banks.
    const float firstBank = BankDegrees(pose.rotation);
    EXPECT_GT(std::abs(firstBank), 5.0f) << c.expectedHeading;
    for (int i = 0; i < 600; ++i) pose = SteerTowards(pose, c.target, {}, kFrame);
    EXPECT_NEAR(HeadingDegrees(pose.rotation), c.expectedHeading, 1.0f);
    EXPECT_NEAR(BankDegrees(pose.rotation), 0.0f, 1.0f);
  }
}

TEST(AirplaneSteering, TurnsBankIntoTheTurn) {
  // A right turn drops the right wing tip, a left turn lifts it.
  const AirplanePose right = SteerTowards({}, {1000, 0, 0}, {}, kFrame);
  const AirplanePose left = SteerTowards({}, {-1000, 0, 0}, {}, kFrame);
  EXPECT_LT(BankDegrees(right.rotation), -5.0f);
  EXPECT_GT(BankDegrees(left.rotation), 5.0f);
}

}  // namespace
}  // namespace sky
