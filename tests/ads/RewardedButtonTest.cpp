// Rewarded buttons and timed rewards: the countdown text and bar, the video counter advancing only for the
// button's own reward, the helicopter unlock at (or past) the price, the countdown across a restart, the
// preference-key check, and the analytics name filter.
#include "ads/RewardedButton.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "AdsGame.h"
#include "ads/AnalyticsManager.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace sky::test {
namespace {

// The text drops the fraction of a second, so 3599.5 reads 0:59:59, yet 59.9996 reads 0:01:00: a
// value a hair under a whole second counts as that second. Hours don't wrap at a day, so 93600
// gives 26:00:00. Anything above zero still shows a time (0.4 gives 0:00:00), while zero and
// negative values give an empty text, which is how a ready button shows no countdown.
TEST(TimedReward, TimeLeftReadsHoursMinutesAndSeconds) {
  struct Row {
    float seconds;
    const char* text;
  };
  const Row rows[] = {{3599.5f, "0:59:59"}, {2700, "0:45:00"}, {93600, "26:00:00"}, {0.4f, "0:00:00"},
                      {0, ""},              {-5, ""},          {59.9996f, "0:01:00"}};
  for (const Row& r : rows) EXPECT_EQ(TimedReward::FormatTimeLeft(r.seconds), r.text) << r.seconds;
}

// One button on a fresh scene of the game's content, with its count text and a bar.
std::string ButtonScene(const char* type, float rewardTime) {
  // Doubled braces are fmt's escape for literal JSON braces; the two single pairs take the type
  // and the time. The refs 2, 3 and 4 must match the ids of the nodes below. The slider runs from
  // 0 to 1, so the tests read its value as a fraction of the reward time.
  return fmt::format(R"({{"nodes": [
    {{"id": 1, "name": "Button", "components": [{{"type": "RewardedButton", "rewardType": "{}", "rewardTime": {},
      "adsToReward": 3, "adCountTxt": {{"ref": 2}}, "timeTexts": [{{"ref": 3}}], "progressSlider": {{"ref": 4}}}}]}},
    {{"id": 2, "name": "Count", "components": [{{"type": "UiRect"}}, {{"type": "Text"}}]}},
    {{"id": 3, "name": "Time", "components": [{{"type": "UiRect"}}, {{"type": "Text"}}]}},
    {{"id": 4, "name": "Bar", "components": [{{"type": "UiRect"}}, {{"type": "Slider", "minValue": 0, "maxValue": 1}}]}}
  ]}})",
                     type, rewardTime);
}

TEST(RewardedButton, ACountedVideoAdvancesOnlyItsOwnButtonAndRestartsItsCountdown) {
  AdsGame g;
  // Stored before the scene loads, so the button finds two videos already counted when it wakes
  // and shows 2/3.
  g.sim.engine().GetPrefs().SetInt("freeGold", 2);
  g.sim.LoadJson(ButtonScene("freeGold", 3600), "Buttons");
  g.sim.Frames(2);
  RewardedButton& button = *g.sim.Get<RewardedButton>("Button");
  EXPECT_EQ(g.sim.Get<Text>("Count")->text, "2/3");
  g.sim.GameSeconds(0.6);
  EXPECT_TRUE(button.completed);  // never claimed: ready at once
  EXPECT_EQ(g.sim.Get<Text>("Time")->text, "");

  // a free-cash video while the gold button is the counted one: the gold counter stays
  button.SetupData("");
  // The click goes through the game's own menu button for a different reward, so the video ends as
  // freeCash while this button is set up for freeGold. The stored count must stay at 2.
  g.Click("Menu/Main/Rewards/FreeCash");
  g.WatchToTheEnd();
  EXPECT_EQ(g.sim.engine().GetPrefs().GetInt("freeGold"), 2);

  // its own video counts, shows 3/3 and starts the countdown
  button.SetupData("");
  g.Click("Menu/Main/Rewards/FreeGold");
  g.WatchToTheEnd();
  EXPECT_EQ(g.sim.engine().GetPrefs().GetInt("freeGold"), 3);
  EXPECT_EQ(g.sim.Get<Text>("Count")->text, "3/3");
  g.sim.GameSeconds(0.6);
  EXPECT_FALSE(button.completed);
  // About 0.6 s after the claim some 3599 s remain. Comparing just the "0:59:" prefix leaves the
  // seconds free, so the frames spent closing the video don't matter.
  EXPECT_EQ(g.sim.Get<Text>("Time")->text.substr(0, 5), "0:59:");
  // The bar fills with elapsed time: just after the claim it is near 0, where a bar of the time
  // left would be near 1. The tolerance of 0.001 is 3.6 s of the 3600.
  EXPECT_NEAR(g.sim.Get<Slider>("Bar")->value, 1.5f / 3600, 0.001f);
}

TEST(RewardedButton, TheHangarVideoUnlocksTheHelicopterWhenTheCountReachesItsPrice) {
  AdsGame g;
  // The name is copied into a string, so it stays usable after the handler's Load further down,
  // and each later check looks the helicopter up again by name.
  const std::string jet = (*g.handler().data.jets)[1]->jetName.value_or("");
  ASSERT_FALSE((*g.handler().data.jets)[1]->bought);
  g.sim.LoadJson(ButtonScene("jet", 0), "Buttons");
  g.sim.Frames(2);
  RewardedButton& button = *g.sim.Get<RewardedButton>("Button");
  // The button's key and price are set by hand after it woke, replacing the scene's price of 3
  // with 2.
  button.rewardString = RewardedButton::JetKey(jet);
  button.adsToReward = 2;
  // The video takes the count from 5 to 6 against a price of 2. A test for equality with the price
  // would miss this and leave the helicopter locked for good.
  g.sim.engine().GetPrefs().SetInt(button.rewardString, 5);  // already past the price (it was lowered)
  button.WatchFreeJetAd();
  ASSERT_TRUE(g.ads().Presenting());
  g.WatchToTheEnd();
  EXPECT_TRUE(g.handler().GetJetByID(jet)->bought);
  EXPECT_TRUE(g.handler().GetJetByID(jet)->unlocked);
  // The unlock also sets the counter back to 0, so the spent videos don't stay in the preferences.
  EXPECT_EQ(g.sim.engine().GetPrefs().GetInt(button.rewardString), 0);
  g.handler().Load();
  EXPECT_TRUE(g.handler().GetJetByID(jet)->bought);  // saved
}

TEST(RewardedButton, TheHangarVideoBelowThePriceOnlyCounts) {
  AdsGame g;
  const std::string jet = (*g.handler().data.jets)[1]->jetName.value_or("");
  g.sim.LoadJson(ButtonScene("jet", 0), "Buttons");
  g.sim.Frames(2);
  RewardedButton& button = *g.sim.Get<RewardedButton>("Button");
  button.rewardString = RewardedButton::JetKey(jet);
  // One stored video plus this one makes 2, still short of the scene's price of 3.
  g.sim.engine().GetPrefs().SetInt(button.rewardString, 1);
  // A stale reward type from another button is left in the facade. WatchFreeJetAd has to replace
  // it, or the finished video would be paid out as free cash and the helicopter's count would stay
  // at 1.
  g.facade().rewardType = RewardType::freeCash;  // the hangar button says what its video is for itself
  button.WatchFreeJetAd();
  g.WatchToTheEnd();
  EXPECT_EQ(g.sim.engine().GetPrefs().GetInt(button.rewardString), 2);
  EXPECT_FALSE(g.handler().GetJetByID(jet)->bought);
}

TEST(RewardedButton, TheCountdownSurvivesARestart) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() /
                      ("skyhook-ads-timed-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  double claimedAt = 0;
  {
    // The inner block ends the first run before the second one opens the same folder, as a real
    // restart would.
    SimOptions o;
    o.registerTypes = RegisterAllTypes;
    o.dataDir = folder;
    Sim sim(o);
    sim.LoadJson(ButtonScene("freeCash", 3600), "Buttons");
    // The claim is made well after the clock's start, so a claim time lost in the restart would
    // not look like a claim at time 0.
    sim.GameSeconds(100);
    sim.Get<RewardedButton>("Button")->ClaimReward();
    claimedAt = sim.engine().GetClock().Now();
  }
  SimOptions o;
  o.registerTypes = RegisterAllTypes;
  o.dataDir = folder;
  Sim sim(o);
  // the next run starts 10 minutes after the claim
  sim.engine().GetClock().Advance(claimedAt + 600);
  sim.LoadJson(ButtonScene("freeCash", 3600), "Buttons");
  sim.GameSeconds(0.6);
  EXPECT_FALSE(sim.Get<RewardedButton>("Button")->completed);
  // 600 s of the 3600 passed between the runs and 0.6 s since, so about 2999 s remain, which reads
  // 0:49:59.
  EXPECT_EQ(sim.Get<Text>("Time")->text.substr(0, 5), "0:49:");
  std::filesystem::remove_all(folder);
}

TEST(RewardedButton, CollidingPreferenceKeysAreReported) {
  AdsGame g;
  g.sim.LoadJson(ButtonScene("freeCash", 10), "A");
  g.sim.LoadJson(ButtonScene("freeCash", 10), "B");
  std::vector<const RewardedButton*> buttons;
  for (RewardedButton* b : g.sim.engine().FindObjectsOfType<RewardedButton>()) buttons.push_back(b);
  // Both scenes hold a freeCash button on a node named Button, so their counters share one key. A
  // helicopter called Time gets the video key jet_Time, which is also the key of a claim time;
  // Heli01 collides with nothing.
  const auto lines = RewardedButton::KeyCollisions(buttons, {"Heli01", "Time"});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "preference key 'freeCash' is used by both the counter of Button and the counter of Button");
  EXPECT_EQ(lines[1], "preference key 'jet_Time' is used by both a claim time and the video counter of helicopter 'Time'");
  // One button checked against an ordinary helicopter name gives no lines, so a button is not
  // reported against itself.
  EXPECT_TRUE(RewardedButton::KeyCollisions({buttons[0]}, {"Heli01"}).empty());
}

TEST(AnalyticsFilter, CleansEventNames) {
  struct Row {
    const char* in;
    const char* out;
  };
  // Leading digits, dots and spaces are dropped, then each run of other characters outside the
  // allowed set becomes one underscore: "1st Level Complete!" loses its 1 and keeps a trailing
  // underscore for the mark, and "a-b--c" gives a_b_c. The accented letter takes more than one
  // byte in UTF-8 but still yields a single underscore. A name with nothing left comes out empty.
  const Row rows[] = {{"1st Level Complete!", "st_Level_Complete_"}, {"..42 go", "go"}, {"a-b--c", "a_b_c"},
                      {"123", ""},         {"level_start", "level_start"}, {" . 9x", "x"},
                      {"é", "_"},          {"", ""}};
  for (const Row& r : rows) EXPECT_EQ(AnalyticsManager::Filter(r.in), r.out) << r.in;
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

TEST(NativeAdController, APanelSwapsTheBannerForTheRectangleOnceTheMenuSetTheAdsUp) {
  AdsGame g;
  ASSERT_TRUE(g.handler().gameInit);
  BannerPtr banner = g.facade().bannerView, rectangle = g.facade().rectangleAdBannerView;
  ASSERT_TRUE(banner && rectangle);
  EXPECT_TRUE(banner->Visible());
  EXPECT_FALSE(rectangle->Visible());
  g.sim.LoadJson(R"({"nodes": [{"name": "Panel", "components": [{"type": "NativeAdController"}]}]})", "Panel");
  g.sim.Frames(1);
  EXPECT_FALSE(banner->Visible());
  EXPECT_TRUE(rectangle->Visible());
  // Switching the panel off swaps the two views back at once, without a frame in between.
  g.sim.Find("Panel")->SetActive(false);
  EXPECT_TRUE(banner->Visible());
  EXPECT_FALSE(rectangle->Visible());

  // before the menu's first set-up it leaves the banner alone
  g.handler().gameInit = false;
  // The banner is already showing from the switch-off above, so turning the panel on must change
  // nothing while gameInit is false.
  g.sim.Find("Panel")->SetActive(true);
  EXPECT_TRUE(banner->Visible());
  EXPECT_FALSE(rectangle->Visible());
}

}  // namespace
}  // namespace sky::test
