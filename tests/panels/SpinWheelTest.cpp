// The lucky wheel on its content template: the scripted prizes then random ones, resting exactly on the chosen
// sector; paid and free spins and when they are refused; the claim granting only what the data handler can
// grant, saving, and showing what was granted; prizes left waiting granted when the wheel goes away.
#include "panels/SpinWheel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "RewardSim.h"
#include "platform/base/Log.h"
#include "platform/ui/Button.h"

namespace sky::test {
namespace {

// Frames until the running spin has stopped (a paid spin is 10 s of game time).
void UntilStopped(RewardSim& s, SpinWheel& w) {
  for (int i = 0; i < 60 * 15 && w.spinning; ++i) s.sim.Frames(1);
  ASSERT_FALSE(w.spinning);
}

float RestAngle(const SpinWheel& w) { return w.GetTransform().LocalEulerAngles().z; }

TEST(SpinWheel, ScriptedSectorsComeFirstThenRandomOnesAndTheWheelRestsOnEach) {
  RewardSim s;
  s.handler().data.wheelPrizes = std::vector<std::int32_t>{2, 5};
  s.handler().data.currentwheelPrize = 0;
  s.handler().IncreamentData("spins", 2);  // 3 in all
  SpinWheel& w = s.Wheel();
  ASSERT_EQ(w.prizes.size(), 8u);
  EXPECT_EQ(w.anglePerItem, 45.0f);
  std::vector<int> sectors;
  for (int spin = 0; spin < 3; ++spin) {
    ASSERT_TRUE(w.SpinTheWheel()) << spin;
    const int chosen = w.itemNumber;
    EXPECT_TRUE(w.spinning);
    s.sim.GameSeconds(9.9);
    EXPECT_TRUE(w.spinning) << "a paid spin lasts 10 s";
    UntilStopped(s, w);
    sectors.push_back(chosen);
    // whatever the curve gave at its end, the wheel rests on the chosen sector
    EXPECT_NEAR(RestAngle(w), std::fmod(45.0f * static_cast<float>(chosen), 360.0f), 1e-3) << spin;
    EXPECT_EQ(w.prizesToClaim.back().itemID, w.prizes[static_cast<size_t>(chosen)].itemID);
  }
  EXPECT_EQ(sectors[0], 2);
  EXPECT_EQ(sectors[1], 5);
  EXPECT_GE(sectors[2], 0);
  EXPECT_LT(sectors[2], 8);
  EXPECT_EQ(s.handler().GetData("spins"), 0);
  EXPECT_EQ(w.currentStack, 3);
  // the advanced cursor is in the saved file
  s.handler().Load();
  EXPECT_EQ(s.handler().data.currentwheelPrize, 2);
  // no spins left: the spin is refused and the shop is asked for
  int asked = 0;
  w.OnInsufficentTags.AddListener([&] { ++asked; });
  EXPECT_FALSE(w.SpinTheWheel());
  EXPECT_EQ(asked, 1);
}

TEST(SpinWheel, SectorWidthIsWholeDegreesAndAScriptedSectorOffTheWheelFallsBackToRandom) {
  RewardSim s;
  SpinWheel& w = s.Wheel();
  w.prizes.resize(7);
  w.OnFirstActivated();
  EXPECT_EQ(w.anglePerItem, 51.0f);
  EXPECT_EQ(w.TargetAngle(6, 3), 306.0f + 3 * 360.0f);

  s.handler().data.wheelPrizes = std::vector<std::int32_t>{9};
  s.handler().data.currentwheelPrize = 0;
  LogCapture log;
  ASSERT_TRUE(w.SpinTheWheelFree());
  EXPECT_LT(w.itemNumber, 7);
  EXPECT_TRUE(log.Contains(LogLevel::Warn, "scripted prize 9 is not a sector"));
  EXPECT_EQ(s.handler().data.currentwheelPrize, 1);  // the bad entry is used up, not retried forever
  EXPECT_GE(w.randomTime, 3);
  EXPECT_LE(w.randomTime, 5);
  UntilStopped(s, w);
}

TEST(SpinWheel, FreeSpinsAreRefusedOverARunningSpinOrAFullStack) {
  RewardSim s;
  SpinWheel& w = s.Wheel();
  ASSERT_TRUE(w.SpinTheWheelFree());
  EXPECT_FALSE(w.SpinTheWheelFree());  // a spin is running
  EXPECT_FALSE(w.SpinTheWheel());
  UntilStopped(s, w);
  for (int i = 0; i < 3; ++i) w.AddRewardToStack(w.prizes[0]);
  ASSERT_EQ(w.prizesToClaim.size(), 4u);
  EXPECT_FALSE(w.SpinTheWheelFree());  // more than 3 waiting
  s.handler().IncreamentData("spins", 5);
  ASSERT_TRUE(w.SpinTheWheel());       // a paid spin still fits (5 slots used after it)
  UntilStopped(s, w);
  w.AddRewardToStack(w.prizes[0]);
  EXPECT_EQ(w.currentStack, 6);
  EXPECT_FALSE(w.SpinTheWheel());      // no free slot for another prize
  EXPECT_EQ(s.handler().GetData("spins"), 5);
}

TEST(SpinWheel, TheClaimGrantsWhatCanBeGrantedSavesAndShowsIt) {
  RewardSim s;
  SpinWheel& w = s.Wheel();
  const int cash = s.handler().GetData("cash"), gold = s.handler().GetData("gold");
  ASSERT_FALSE(s.handler().GetJetByID("Heli02")->bought);
  w.AddRewardToStack(Currency("cash", 500));
  w.AddRewardToStack(Helicopter("Heli02"));
  w.AddRewardToStack(Currency("fule", 3, "fuel"));  // not a currency of the saved game
  w.AddRewardToStack(Currency("gold", 5, "gold"));
  Node* slot1 = w.collectedRewards[1].Get();
  EXPECT_EQ(slot1->Child(2)->Get<Text>()->text, "Unlocked");
  EXPECT_EQ(w.collectedRewards[0].Get()->Child(2)->Get<Text>()->text, "+500");
  LogCapture log;
  w.ClaimRewards();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "prize 'fule' is neither a currency nor a saved helicopter"));
  EXPECT_EQ(s.handler().GetData("cash"), cash + 500);
  EXPECT_EQ(s.handler().GetData("gold"), gold + 5);
  EXPECT_TRUE(s.handler().GetJetByID("Heli02")->bought);
  EXPECT_TRUE(s.handler().GetJetByID("Heli02")->unlocked);
  EXPECT_TRUE(w.prizesToClaim.empty());
  EXPECT_EQ(w.currentStack, 0);
  EXPECT_FALSE(slot1->Child(0)->ActiveSelf());
  EXPECT_FALSE(slot1->Child(2)->ActiveSelf());
  // the panel shows the three granted prizes: the helicopter first on its unlock panel
  ASSERT_EQ(s.Panels().size(), 1u);
  s.sim.GameSeconds(1.4);
  ASSERT_EQ(s.Unlocks().size(), 1u);
  EXPECT_EQ(s.Unlocks()[0]->rewardName.Get()->text, "Hornet");
  s.handler().Load();
  EXPECT_EQ(s.handler().GetData("cash"), cash + 500);
  EXPECT_TRUE(s.handler().GetJetByID("Heli02")->bought);

  // an empty claim only hides the claim button and saves
  w.ClaimRewards();
  EXPECT_EQ(s.Panels().size(), 1u);
}

TEST(SpinWheel, PrizesStillWaitingAreGrantedWhenTheWheelGoesAway) {
  RewardSim s;
  SpinWheel& w = s.Wheel();
  const int cash = s.handler().GetData("cash");
  w.AddRewardToStack(Currency("cash", 1000));
  s.handler().IncreamentData("spins", 1);
  s.handler().data.wheelPrizes = std::vector<std::int32_t>{0};  // the next spin wins 500 cash
  s.handler().data.currentwheelPrize = 0;
  ASSERT_TRUE(w.SpinTheWheel());
  s.sim.GameSeconds(2);
  s.sim.Find("Menu")->SetActive(false);  // the menu goes mid-spin
  EXPECT_EQ(s.handler().GetData("cash"), cash + 1500);
  s.handler().Load();
  EXPECT_EQ(s.handler().GetData("cash"), cash + 1500);
}

TEST(SpinWheel, AWheelInAClosedPanelIsNotOnScreen) {
  RewardSim s;
  SpinWheel& w = s.Wheel();
  EXPECT_EQ(SpinWheel::Instance(), &w);
  s.sim.Get<BasePanel>("Menu/LuckyWheel")->Close();
  EXPECT_EQ(SpinWheel::Instance(), nullptr);
}

}  // namespace
}  // namespace sky::test
