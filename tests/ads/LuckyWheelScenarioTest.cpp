// The lucky wheel in the game's menu through its real buttons: opened from the main panel, a paid spin onto the
// saved game's first scripted sector, the claim paying it and dealing its card, a free spin from the menu's
// video button spinning the open wheel, and the same video with the wheel closed kept as a spin.
#include <gtest/gtest.h>

#include "AdsGame.h"
#include "panels/BasePanel.h"
#include "panels/SpinWheel.h"

namespace sky::test {
namespace {

SpinWheel* Wheel(AdsGame& g) { return g.sim.Get<SpinWheel>("Menu/LuckyWheel/Board/Wheel"); }

void UntilStopped(AdsGame& g) {
  for (int i = 0; i < 60 * 15 && Wheel(g)->spinning; ++i) g.sim.Frames(1);
}

TEST(LuckyWheelScenario, SpinClaimAndFreeSpinsThroughTheMenu) {
  AdsGame g;
  ASSERT_EQ(SpinWheel::Instance(), nullptr);  // closed: not on screen
  g.Click("Menu/Main/LuckyWheelButton");
  g.sim.GameSeconds(0.5);
  ASSERT_TRUE(g.sim.Get<BasePanel>("Menu/LuckyWheel")->active);
  ASSERT_EQ(SpinWheel::Instance(), Wheel(g));

  // a paid spin: the saved game's scripted list starts with sector 2 (1000 cash)
  const int cash = g.Cash();
  ASSERT_EQ(g.Spins(), 1);
  g.Click("Menu/LuckyWheel/SpinButton");
  EXPECT_EQ(g.Spins(), 0);
  EXPECT_TRUE(Wheel(g)->spinning);
  UntilStopped(g);
  EXPECT_EQ(Wheel(g)->itemNumber, 2);
  g.Click("Menu/LuckyWheel/ClaimButton");
  EXPECT_EQ(g.Cash() - cash, 1000);
  EXPECT_EQ(g.Panels().size(), 1u);
  EXPECT_FALSE(g.sim.Find("Menu/LuckyWheel/ClaimButton")->ActiveSelf());

  // the menu's free-spin video spins the open wheel for free: the next scripted sector, 5 (2000 cash)
  g.sim.GameSeconds(1);
  g.Click("Menu/Main/Rewards/FreeSpin");
  g.WatchToTheEnd();
  EXPECT_TRUE(Wheel(g)->spinning);
  EXPECT_EQ(g.Spins(), 0);
  UntilStopped(g);
  g.Click("Menu/LuckyWheel/ClaimButton");
  EXPECT_EQ(g.Cash() - cash, 3000);

  // closed again, the same video keeps the spin for later
  g.Click("Menu/LuckyWheel/Back");
  g.sim.GameSeconds(1);
  EXPECT_EQ(SpinWheel::Instance(), nullptr);
  g.Click("Menu/Main/Rewards/FreeSpin");
  g.WatchToTheEnd();
  EXPECT_EQ(g.Spins(), 1);
  EXPECT_FALSE(Wheel(g)->spinning);
}

}  // namespace
}  // namespace sky::test
