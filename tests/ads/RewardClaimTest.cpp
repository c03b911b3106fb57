// The reward flows on the game's content through the real facade and the headless ads layer: each menu
// reward button grants exactly what its panel shows, once; a video that does not fill, that is still loading
// or that is closed early grants nothing; what a video grants is fixed when it is shown.
#include <gtest/gtest.h>

#include <thread>

#include "AdsGame.h"
#include "ads/RewardedButton.h"
#include "core/RuntimeResources.h"
#include "platform/base/Log.h"
#include "platform/ui/Text.h"

namespace sky::test {
namespace {

struct Earned {
  std::vector<std::string> names;
  std::vector<std::thread::id> threads;
  EventToken token = AdsPluginScript::OnRewardEarned.Subscribe([this](std::string n) {
    names.push_back(std::move(n));
    threads.push_back(std::this_thread::get_id());
  });
};

TEST(RewardClaim, EachMenuRewardButtonGrantsWhatItsPanelShowsOnce) {
  struct Row {
    const char* button;
    const char* earned;
    const char* panel;  // the reward bundle the panel shows
    int cash, gold, fuel, spins;
  };
  const Row rows[] = {
      {"Menu/Main/Rewards/FreeCash", "freeCash", "FreeCash", 1500, 0, 0, 0},
      {"Menu/Main/Rewards/FreeGold", "freeGold", "FreeGold", 0, 20, 0, 0},
      {"Menu/Main/Rewards/FreeFuel", "freeFule", "FreeFule", 0, 0, 3, 0},
      // no lucky wheel on screen: the free spin is kept as one spin
      {"Menu/Main/Rewards/FreeSpin", "freeSpin", "FreeSpin", 0, 0, 0, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.button);
    AdsGame g;
    Earned earned;
    const int cash = g.Cash(), gold = g.Gold(), fuel = g.Fuel(), spins = g.Spins();
    g.Click(row.button);
    ASSERT_TRUE(g.ads().Presenting());
    EXPECT_EQ(g.ads().Presenting()->format, AdFormat::Rewarded);
    g.sim.GameSeconds(2);
    EXPECT_EQ(g.Cash(), cash);  // nothing before the end of the video
    g.WatchToTheEnd();
    EXPECT_EQ(g.Cash() - cash, row.cash);
    EXPECT_EQ(g.Gold() - gold, row.gold);
    EXPECT_EQ(g.Fuel() - fuel, row.fuel);
    EXPECT_EQ(g.Spins() - spins, row.spins);
    EXPECT_EQ(earned.names, std::vector<std::string>{row.earned});
    ASSERT_EQ(earned.threads.size(), 1u);
    EXPECT_EQ(earned.threads[0], std::this_thread::get_id());  // brought onto the main loop
    ASSERT_EQ(g.Panels().size(), 1u);
    g.sim.GameSeconds(3);
    // the card shows the amount granted
    std::vector<Text*> texts = g.Panels()[0]->rewards[0].Get()->GetAllInChildren<Text>(true);
    const int amount = row.cash + row.gold + row.fuel + row.spins;
    EXPECT_EQ(texts[0]->text, "+" + std::to_string(amount));
    // the saved file holds it too
    g.handler().Load();
    EXPECT_EQ(g.Cash() - cash, row.cash);
    // once: nothing more arrives later
    g.sim.GameSeconds(10);
    EXPECT_EQ(earned.names.size(), 1u);
    EXPECT_EQ(g.Cash() - cash, row.cash);
    EXPECT_EQ(g.Gold() - gold, row.gold);
  }
}

TEST(RewardClaim, NoFillSlowLoadsAndAnEarlyCloseGrantNothing) {
  struct Row {
    const char* behaviour;
    double waitBefore;  // seconds after boot before the press
    bool closeEarly;
    int cash;
  };
  const Row rows[] = {
      {"nofill", 0, false, 0},
      {"slow", 0, false, 0},       // the video is still loading: a new request, nothing shown
      {"slow", 8, false, 1500},    // once it has loaded it plays and pays
      {"fill", 0, true, 0},        // the player backs out before the end
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.behaviour) + (row.closeEarly ? " closed early" : ""));
    AdsGame g(row.behaviour);
    Earned earned;
    g.sim.GameSeconds(row.waitBefore);
    const int cash = g.Cash();
    const int requests = g.ads().LoadsRequested(AdFormat::Rewarded);
    g.Click("Menu/Main/Rewards/FreeCash");
    if (row.closeEarly) {
      ASSERT_TRUE(g.ads().Presenting());
      g.sim.GameSeconds(2);
      g.ads().DismissPresentation();
    }
    g.WatchToTheEnd();
    g.sim.GameSeconds(2);
    EXPECT_EQ(g.Cash() - cash, row.cash);
    EXPECT_EQ(earned.names.size(), row.cash ? 1u : 0u);
    EXPECT_EQ(g.Panels().size(), row.cash ? 1u : 0u);
    // every path asks for the next video
    EXPECT_GT(g.ads().LoadsRequested(AdFormat::Rewarded), requests);
  }
}

TEST(RewardClaim, TheGrantIsTheOneAskedForWhenTheVideoWasShown) {
  AdsGame g;
  const int cash = g.Cash(), gold = g.Gold();
  g.Click("Menu/Main/Rewards/FreeCash");
  g.sim.GameSeconds(1);
  g.facade().rewardType = RewardType::freeGold;  // another caller, while the video plays
  g.WatchToTheEnd();
  EXPECT_EQ(g.Cash() - cash, 1500);
  EXPECT_EQ(g.Gold(), gold);
}

TEST(RewardClaim, TwoFreeCashVideosInARowPayTwiceWithTwoPanels) {
  AdsGame g;
  const int cash = g.Cash();
  for (int i = 0; i < 2; ++i) {
    g.Click("Menu/Main/Rewards/FreeCash");
    g.WatchToTheEnd();
    g.sim.GameSeconds(1);  // the next video loads
  }
  EXPECT_EQ(g.Cash() - cash, 3000);
  EXPECT_EQ(g.Panels().size(), 2u);
}

TEST(RewardClaim, TheCatalogueBundlesShowWhatTheVideosGrant) {
  AdsGame g;
  EXPECT_EQ(AdsPluginScript::CheckFreeBundles(*RuntimeResources::Instance()), std::vector<std::string>{});
  RuntimeResources bad = *RuntimeResources::Instance();
  for (Rewards& r : bad.rewardList)
    if (r.rewardId == "FreeGold") r.rewardItems[0].rewardAmount = 25;
  std::erase_if(bad.rewardList, [](const Rewards& r) { return r.rewardId == "FreeFule"; });
  EXPECT_EQ(AdsPluginScript::CheckFreeBundles(bad),
            (std::vector<std::string>{"reward bundle 'FreeGold' must show one consumable 'gold' of 20 (what the video grants)",
                                      "the catalogue has no reward bundle 'FreeFule'"}));
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

TEST(RewardClaim, ANormalVideoGrantsNothingAndSaysSo) {
  AdsGame g;
  Earned earned;
  const int cash = g.Cash(), gold = g.Gold(), spins = g.Spins(), fuel = g.Fuel();
  LogCapture log;
  g.facade().SetRewardType(RewardType::normal);
  g.facade().ShowRewardedAd();
  ASSERT_TRUE(g.ads().Presenting());
  g.WatchToTheEnd();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "=====empityRewardShown"));
  EXPECT_EQ(earned.names, std::vector<std::string>{"normal"});
  EXPECT_EQ(g.Cash(), cash);
  EXPECT_EQ(g.Gold(), gold);
  EXPECT_EQ(g.Spins(), spins);
  EXPECT_EQ(g.Fuel(), fuel);
  EXPECT_TRUE(g.Panels().empty());
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

TEST(FullScreenAds, AnAppOpenAdGreetsAReturnButNotTheReturnFromOurOwnAd) {
  AdsGame g;
  // away and back: the app-open ad loaded at the menu's start is shown at once
  g.sim.engine().SetFocus(false);
  g.sim.Frames(1);
  g.sim.engine().SetFocus(true);
  g.sim.Frames(1);
  ASSERT_TRUE(g.ads().Presenting());
  EXPECT_EQ(g.ads().Presenting()->format, AdFormat::AppOpen);
  g.WatchToTheEnd();
  g.sim.GameSeconds(1);

  // an interstitial takes the focus (as on a phone) and gives it back when it closes: no app-open ad then
  g.facade().ShowInterstitial();
  ASSERT_TRUE(g.ads().Presenting());
  g.sim.engine().SetFocus(false);
  g.sim.Frames(1);
  g.WatchToTheEnd();
  g.sim.engine().SetFocus(true);
  g.sim.Frames(2);
  EXPECT_FALSE(g.ads().Presenting());
  EXPECT_EQ(g.ads().ShowsStarted(AdFormat::AppOpen), 1);
}

TEST(FullScreenAds, TheStaticInterstitialShowsOnlyWhenReady) {
  AdsGame g("nofill");
  const int requests = g.ads().LoadsRequested(AdFormat::Interstitial);
  g.facade().ShowInterStitialStatic();
  g.sim.Frames(2);
  EXPECT_FALSE(g.ads().Presenting());
  EXPECT_EQ(g.ads().ShowsStarted(AdFormat::Interstitial), 0);
  EXPECT_EQ(g.ads().LoadsRequested(AdFormat::Interstitial), requests + 1);  // asked for, for next time
}

}  // namespace
}  // namespace sky::test
