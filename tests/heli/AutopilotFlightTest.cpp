// Headless flights of the test helicopter in the FlightTest scene, flown by the autopilot through the four
// axes and the engine switch only. Everything runs in game time on the virtual clock.
#include "heli/Autopilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "heli/HeliMainEngine.h"
#include "heli/RegisterHeliTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Node.h"
#include "support/Sim.h"

namespace sky {
namespace {

void RegisterAll(TypeRegistry& r) {
  RegisterPhysicsTypes(r);
  RegisterAudioTypes(r);
  RegisterHeliTypes(r);
}

class AutopilotFlight : public ::testing::Test {
 protected:
  Sim sim{RegisterAll};
  HeliMainEngine* heli = nullptr;
  Autopilot* pilot = nullptr;

  void SetUp() override {
    sim.LoadScene("FlightTest");
    heli = sim.Get<HeliMainEngine>("Heli");
    ASSERT_NE(heli, nullptr);
    pilot = heli->GetNode().Add<Autopilot>();
  }
  Vec3 Position() const { return heli->GetTransform().Position(); }
  // Runs until the autopilot has nothing left, at most `limit` seconds; returns the seconds taken.
  double RunUntilIdle(double limit) {
    double start = sim.time().GameTime();
    while (!pilot->Idle() && sim.time().GameTime() - start < limit && !heli->hasCrashed) sim.Frames(1);
    return sim.time().GameTime() - start;
  }
};

TEST_F(AutopilotFlight, TakesOffHoversFliesThreeHundredMetresAndLandsOnTheSpot) {
  int lands = 0, takeOffs = 0;
  heli->OnLand.AddListener([&] { ++lands; });
  heli->OnTakeOff.AddListener([&] { ++takeOffs; });
  Vec3 target = sim.Find("Target")->GetTransform().Position();

  pilot->TakeOff(30);
  RunUntilIdle(60);
  ASSERT_TRUE(pilot->Idle()) << "still " << pilot->Current() << " at height " << Position().y;
  EXPECT_TRUE(heli->isEngine);
  EXPECT_FALSE(heli->isGrounded);
  EXPECT_EQ(takeOffs, 1);

  // hover: 10 s within a metre of the height asked for, far below the ceiling
  ASSERT_LT(30.0f, heli->effectiveHeight - 50);
  pilot->Hover(10);
  float low = 1e9f, high = -1e9f;
  while (!pilot->Idle()) {
    sim.Frames(1);
    low = std::min(low, Position().y);
    high = std::max(high, Position().y);
  }
  EXPECT_GT(low, 30 - 1);
  EXPECT_LT(high, 30 + 1);

  pilot->FlyTo(target);
  double flight = RunUntilIdle(180);
  ASSERT_TRUE(pilot->Idle()) << "still " << pilot->Current() << " at z " << Position().z;
  EXPECT_LT(flight, 60);
  EXPECT_LT(glm::length(Vec2(Position().x - target.x, Position().z - target.z)), 3);

  pilot->Land(target, true);
  RunUntilIdle(120);
  ASSERT_TRUE(pilot->Idle()) << "still " << pilot->Current() << " at height " << Position().y;
  EXPECT_FALSE(heli->hasCrashed);
  EXPECT_TRUE(heli->isGrounded);
  EXPECT_FALSE(heli->isEngine);
  EXPECT_LT(glm::length(Vec2(Position().x - target.x, Position().z - target.z)), 5);
  EXPECT_EQ(lands, 2);                   // the start on the ground, then the landing
  EXPECT_EQ(pilot->EngineSwitches(), 2);  // on to take off, off once down: nothing in between
}

TEST(AutopilotFlightRepeat, SameFlightGivesTheSameStateEveryTime) {
  auto fly = [] {
    Sim sim(RegisterAll);
    sim.LoadScene("FlightTest");
    auto* pilot = sim.Find("Heli")->Add<Autopilot>();
    pilot->TakeOff();
    pilot->FlyTo({40, 0, 60});
    std::vector<uint64_t> hashes;
    for (int second = 0; second < 40; ++second) {
      sim.Frames(60);
      hashes.push_back(sim.engine().StateHash());
    }
    return hashes;
  };
  EXPECT_EQ(fly(), fly());
}

TEST_F(AutopilotFlight, TurnsToAHeading) {
  pilot->TakeOff();
  pilot->TurnTo(90);
  RunUntilIdle(90);
  ASSERT_TRUE(pilot->Idle()) << "still " << pilot->Current();
  float yaw = heli->GetTransform().EulerAngles().y;
  EXPECT_NEAR(yaw, 90, 4);
  pilot->TurnTo(-120);
  RunUntilIdle(60);
  ASSERT_TRUE(pilot->Idle());
  EXPECT_NEAR(heli->GetTransform().EulerAngles().y, 240, 4);  // read back in 0..360
}

// Held by the throttle buttons alone, as a player taps them: the engine stays on and the taps are few.
TEST_F(AutopilotFlight, HoldsAHeightBelowTheCeilingWithAFewThrottleTapsASecond) {
  pilot->TakeOff(60);
  RunUntilIdle(60);
  ASSERT_TRUE(pilot->Idle());
  pilot->Hover(20, 25);
  RunUntilIdle(30);  // time to come down to it
  pilot->Hover(15);
  const int pressesBefore = pilot->ThrottlePresses();
  float low = 1e9f, high = -1e9f;
  for (int frame = 0; frame < 16 * 60 && !pilot->Idle(); ++frame) {
    sim.Frames(1);
    low = std::min(low, Position().y);
    high = std::max(high, Position().y);
  }
  EXPECT_TRUE(pilot->Idle());
  EXPECT_GT(low, 25 - 1.5f);
  EXPECT_LT(high, 25 + 1.5f);
  EXPECT_LT(pilot->ThrottlePresses() - pressesBefore, 15 * 4);
  EXPECT_TRUE(heli->isEngine);
  EXPECT_EQ(pilot->EngineSwitches(), 1);
  EXPECT_FALSE(heli->hasCrashed);
}

// Down on the spot with the engine running, parked with the power below zero, and up again on the throttle.
TEST_F(AutopilotFlight, LandsWithTheEngineOnAndTakesOffAgain) {
  pilot->TakeOff(30);
  pilot->FlyTo({20, 0, 40});
  pilot->Land({20, 0, 40});
  RunUntilIdle(120);
  ASSERT_TRUE(pilot->Idle()) << "still " << pilot->Current();
  EXPECT_TRUE(heli->isGrounded);
  EXPECT_TRUE(heli->isEngine);
  EXPECT_LE(heli->enginePower, 0.0f);
  sim.GameSeconds(5);  // parked: it stays
  EXPECT_LT(glm::length(heli->Body()->Velocity()), 0.1f);
  EXPECT_LT(Position().y, 2.0f);
  pilot->TakeOff(20);
  RunUntilIdle(60);
  ASSERT_TRUE(pilot->Idle()) << "still " << pilot->Current();
  EXPECT_NEAR(Position().y, 20, 1.5f);
  EXPECT_EQ(pilot->EngineSwitches(), 1);
}

}  // namespace
}  // namespace sky
