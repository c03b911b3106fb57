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

  pilot->TakeOff();
  RunUntilIdle(60);
  ASSERT_TRUE(pilot->Idle()) << "still " << pilot->Current();
  EXPECT_TRUE(heli->isEngine);
  EXPECT_FALSE(heli->isGrounded);
  EXPECT_EQ(takeOffs, 1);

  // hover: 10 s within a metre of the height it settled at
  float height = Position().y;
  pilot->Hover(10);
  float low = height, high = height;
  while (!pilot->Idle()) {
    sim.Frames(1);
    low = std::min(low, Position().y);
    high = std::max(high, Position().y);
  }
  EXPECT_GT(low, height - 1);
  EXPECT_LT(high, height + 1);

  pilot->FlyTo(target);
  double flight = RunUntilIdle(180);
  ASSERT_TRUE(pilot->Idle()) << "still " << pilot->Current() << " at z " << Position().z;
  EXPECT_LT(flight, 120);
  EXPECT_LT(glm::length(Vec2(Position().x - target.x, Position().z - target.z)), 3);

  pilot->Land(target);
  RunUntilIdle(120);
  ASSERT_TRUE(pilot->Idle()) << "still " << pilot->Current() << " at height " << Position().y;
  EXPECT_FALSE(heli->hasCrashed);
  EXPECT_TRUE(heli->isGrounded);
  EXPECT_FALSE(heli->isEngine);
  EXPECT_LT(glm::length(Vec2(Position().x - target.x, Position().z - target.z)), 5);
  EXPECT_EQ(lands, 2);  // the start on the ground, then the landing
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

TEST_F(AutopilotFlight, HoldsAHeightBelowTheCeilingWithTheEngineSwitch) {
  pilot->TakeOff();
  RunUntilIdle(60);
  pilot->Hover(25, 25);
  sim.GameSeconds(15);  // time to come down to it
  float low = 1e9f, high = -1e9f;
  while (!pilot->Idle()) {
    sim.Frames(1);
    low = std::min(low, Position().y);
    high = std::max(high, Position().y);
  }
  EXPECT_GT(low, 25 - 3);
  EXPECT_LT(high, 25 + 3);
  EXPECT_FALSE(heli->hasCrashed);
}

}  // namespace
}  // namespace sky
