// The house ad that stands for a full-screen ad: shown with its countdown while the ads layer presents one; in
// the window (no auto-complete) its close button appears when the countdown has run out and pays the reward;
// headless it ends by itself. Also its golden picture (skipped without GL).
#include <gtest/gtest.h>

#include "AdsGame.h"
#include "GlTestContext.h"
#include "platform/base/Log.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/GoldenPicture.h"
#include "support/UiPicture.h"

namespace sky::test {
namespace {

bool Shown(AdsGame& g, const char* path) { return g.sim.Find(path) && g.sim.Find(path)->ActiveInHierarchy(); }

TEST(HouseAd, TheWindowWaitsForTheCloseButtonAfterTheCountdown) {
  AdsGame g;
  AdsBehaviour window = g.ads().Behaviour();
  window.autoComplete = false;
  g.ads().SetBehaviour(window);
  const int cash = g.Cash();
  EXPECT_FALSE(Shown(g, "HouseAd/Screen"));
  g.Click("Menu/Main/Rewards/FreeCash");
  g.sim.Frames(1);
  ASSERT_TRUE(Shown(g, "HouseAd/Screen"));
  EXPECT_EQ(g.sim.Get<Text>("HouseAd/Screen/Countdown")->text, "Reward in 6");
  EXPECT_FALSE(Shown(g, "HouseAd/Screen/Close"));
  g.sim.GameSeconds(5.2);
  EXPECT_TRUE(Shown(g, "HouseAd/Screen/Close"));
  EXPECT_TRUE(g.ads().Presenting());  // nobody closed it: it stays
  g.sim.GameSeconds(3);
  EXPECT_EQ(g.Cash(), cash);
  g.Click("HouseAd/Screen/Close");
  g.sim.GameSeconds(1.2);
  EXPECT_FALSE(Shown(g, "HouseAd/Screen"));
  EXPECT_EQ(g.Cash() - cash, 1500);
}

TEST(HouseAd, HeadlessTheAdEndsByItselfAndTheScreenGoes) {
  AdsGame g;
  g.Click("Menu/Main/Rewards/FreeGold");
  g.sim.Frames(1);
  ASSERT_TRUE(Shown(g, "HouseAd/Screen"));
  EXPECT_EQ(g.sim.Get<Text>("HouseAd/Screen/Kind")->text, "WATCH TO EARN YOUR REWARD");
  g.WatchToTheEnd();
  EXPECT_FALSE(Shown(g, "HouseAd/Screen"));
}

TEST(HouseAd, GoldenPicture) {
  SKYHOOK_REQUIRE_GL();
  LogCapture quiet;
  AdsGame g;
  constexpr int kWidth = 640, kHeight = 360;
  g.sim.engine().System<UiSystem>().SetScreenSize({kWidth, kHeight});
  g.Click("Menu/Main/Rewards/FreeCash");
  g.sim.GameSeconds(2);
  golden::ExpectMatchesGolden(DrawUiPicture(g.sim.engine(), kWidth, kHeight),
                              std::filesystem::path(SKYHOOK_TEST_DATA) / "golden" / "ads" / "house_ad.png",
                              SKYHOOK_ADS_OUTPUT_DIR);
}

}  // namespace
}  // namespace sky::test
