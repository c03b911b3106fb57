// The main menu's fuel and play flow on the real menu scene: the first-launch gift, play for one unit (0, 1
// and a double press), the bar colours and countdown, refilling across a restart, the sound flag.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "MenuGame.h"
#include "platform/audio/AudioListener.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"

namespace sky::menutest {
namespace {

constexpr const char* kAmount = "Menu/TopBar/Fuel/Amount";
constexpr const char* kTimeLeft = "Menu/TopBar/Fuel/TimeLeft";
constexpr const char* kFill = "Menu/TopBar/Fuel/Bar/Fill Area/Fill";

TEST(MenuFuel, FirstLaunchFillsTheTankOnceAndTheTopBarShowsTheAccount) {
  DataFolder folder;
  {
    MenuGame g(folder.path);
    EXPECT_EQ(g.Fuel(), 10);
    EXPECT_TRUE(g.handler().data.gameInit);
    EXPECT_EQ(g.TextAt(kAmount), "10/10");
    EXPECT_EQ(g.TextAt("Menu/TopBar/Cash/Value"), "4000");
    EXPECT_EQ(g.TextAt("Menu/TopBar/Gold/Value"), "10");
    g.fuel().Use(RegeneratingValues::kFuel, 8);
    g.sim->Frames(1);
    EXPECT_EQ(g.TextAt(kAmount), "2/10");
    // cash won elsewhere shows within a second through the refresh
    g.handler().IncreamentData("cash", 250);
    g.sim->GameSeconds(1.05);
    EXPECT_EQ(g.TextAt("Menu/TopBar/Cash/Value"), "4250");
  }
  MenuGame again(folder.path);  // the second start of the same save gives nothing more
  EXPECT_EQ(again.Fuel(), 2);
  EXPECT_EQ(again.TextAt(kAmount), "2/10");
}

TEST(MenuFuel, PlaySpendsOneUnitAndLoadsOnlyWhenTheUseSucceeds) {
  const struct {
    const char* what;
    int fuel;
    int presses;  // on consecutive frames
    bool loads;
    int fuelAfter;
  } rows[] = {
      {"empty tank: the not-enough-fuel pop-up, nothing spent", 0, 1, false, 0},
      {"the last unit pays for the flight", 1, 1, true, 0},
      {"a double press starts one flight and pays once", 3, 2, true, 2},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    DataFolder folder;
    MenuGame g(folder.path);
    g.fuel().Use(RegeneratingValues::kFuel, 10 - r.fuel);
    g.Tap("Menu/Main/HangarButton");
    g.Settle();
    for (int i = 0; i < r.presses; ++i) g.Tap("Menu/Hangar/Actions/PlayButton");
    // half a second of game time passes before the fuel is looked at
    g.sim->GameSeconds(0.4);
    EXPECT_EQ(g.Fuel(), r.fuel);
    EXPECT_FALSE(g.scenes().IsLoading());
    EXPECT_TRUE(g.menu().PlayPending());
    g.sim->GameSeconds(0.15);
    EXPECT_EQ(g.Fuel(), r.fuelAfter);
    EXPECT_EQ(g.scenes().IsLoading(), r.loads);
    EXPECT_EQ(g.Shown("Menu/NotEnoughFuel"), !r.loads);
    if (r.loads) {
      g.UntilLoaded();
      EXPECT_TRUE(g.SceneLive("Envoirnment_b"));
      EXPECT_EQ(g.Fuel(), r.fuelAfter);
    } else {
      EXPECT_FALSE(g.menu().PlayPending());  // the player may press again once fuel has come
    }
  }
}

TEST(MenuFuel, BarColourFollowsTheAmount) {
  const struct {
    int amount;
    bool changes;
    Color colour;
  } rows[] = {
      {0, true, {1, 0, 0, 1}},
      {3, true, {1, 0, 0, 1}},
      {4, true, {1, 0.92156863f, 0.015686275f, 1}},
      {6, true, {1, 0.92156863f, 0.015686275f, 1}},
      {7, true, {0, 1, 0, 1}},
      {10, true, {0, 1, 0, 1}},
      {11, false, {}},  // above the maximum (a reward) keeps the colour it had
  };
  for (const auto& r : rows) {
    Color c{9, 9, 9, 9};
    EXPECT_EQ(MenueManager::FuleBarColor(r.amount, c), r.changes) << r.amount;
    if (r.changes) {
      EXPECT_EQ(c, r.colour) << r.amount;
    }
  }
  // and on the real bar, as the amount changes
  DataFolder folder;
  MenuGame g(folder.path);
  Image* fill = g.sim->Get<Image>(kFill);
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->color, (Color{0, 1, 0, 1}));
  g.fuel().Use(RegeneratingValues::kFuel, 5);
  g.sim->Frames(1);
  EXPECT_EQ(fill->color, (Color{1, 0.92156863f, 0.015686275f, 1}));
  g.fuel().Use(RegeneratingValues::kFuel, 3);
  g.sim->Frames(1);
  EXPECT_EQ(fill->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(g.TextAt(kAmount), "2/10");
  g.fuel().Add(RegeneratingValues::kFuel, 10);  // 12: over the maximum
  g.sim->Frames(1);
  EXPECT_EQ(g.TextAt(kAmount), "12/10");
  EXPECT_EQ(fill->color, (Color{1, 0, 0, 1}));
}

TEST(MenuFuel, CountdownShowsMinutesAndSecondsToTheNextUnit) {
  const struct {
    double seconds;
    const char* shown;
  } rows[] = {{65, "01:05"}, {0, "00:00"}, {3723, "02:03"}, {59.2, "00:59"}, {-4, "00:00"}};
  for (const auto& r : rows) EXPECT_EQ(MenueManager::FormatTimeLeft(r.seconds), r.shown) << r.seconds;
  DataFolder folder;
  MenuGame g(folder.path);
  EXPECT_EQ(g.TextAt(kTimeLeft), "00:00");  // full tank
  g.fuel().Use(RegeneratingValues::kFuel, 1);
  g.sim->Frames(2);
  EXPECT_EQ(g.TextAt(kTimeLeft), "01:00");
  g.sim->GameSeconds(5);
  EXPECT_EQ(g.TextAt(kTimeLeft), "00:55");
  g.sim->GameSeconds(55.1);
  EXPECT_EQ(g.TextAt(kAmount), "10/10");
}

TEST(MenuFuel, TheTankRefillsWhileTheGameIsClosed) {
  const struct {
    const char* what;
    double awaySeconds;
    const char* amount;
    const char* left;
  } rows[] = {
      {"an hour later the tank is full", 3600, "10/10", "00:00"},
      {"two minutes later two units came", 125, "5/10", nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    DataFolder folder;
    std::filesystem::path prefsFile;
    {
      MenuGame g(folder.path);
      g.fuel().Use(RegeneratingValues::kFuel, 7);
      g.sim->Frames(2);
      EXPECT_EQ(g.TextAt(kAmount), "3/10");
      prefsFile = g.sim->engine().GetPrefs().File();
    }
    {
      // The time away: the running minute began that long before the next start. A headless run's wall clock
      // starts at the same instant every time, which the next start will read as now.
      Prefs prefs;
      prefs.Open(prefsFile);
      const double nextStart = Clock().WallSeconds();
      prefs.SetString("regen.fule.periodStartWall", fmt::format("{:.3f}", nextStart - r.awaySeconds));
      ASSERT_TRUE(prefs.Save());
    }
    MenuGame g(folder.path);
    EXPECT_EQ(g.TextAt(kAmount), r.amount);
    if (r.left) {
      EXPECT_EQ(g.TextAt(kTimeLeft), r.left);
    } else {
      // part of the third minute has gone (the 125 s plus the boot to the menu): what the service says is shown
      const double left = g.fuel().GetTimeLeft(RegeneratingValues::kFuel);
      EXPECT_GT(left, 30);
      EXPECT_LT(left, 55.5);
      EXPECT_EQ(g.TextAt(kTimeLeft), MenueManager::FormatTimeLeft(left));
    }
  }
}

TEST(MenuSound, TheToggleIsSavedAndTheSavedFlagSetsTheVolumeAtStart) {
  DataFolder folder;
  {
    MenuGame g(folder.path);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
    g.Tap("Menu/TopBar/Sound");
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.0f);
    EXPECT_FALSE(g.sim->Get<Toggle>("Menu/TopBar/Sound")->IsOn());
    g.handler().Load();  // what the file holds now
    EXPECT_FALSE(g.handler().data.sound);
  }
  AudioListener::SetVolume(1.0f);  // a fresh start of the program
  MenuGame g(folder.path);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.0f);
  EXPECT_FALSE(g.sim->Get<Toggle>("Menu/TopBar/Sound")->IsOn());
  g.Tap("Menu/TopBar/Sound");
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
}

TEST(MenuPrompts, RateExitAndLinks) {
  DataFolder folder;
  MenuGame g(folder.path);
  std::vector<std::string> opened;
  g.sim->engine().System<DeviceFacts>().SetLinkOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  // the rate prompt waits for an odd selected level
  g.sim->GameSeconds(3.2);
  EXPECT_FALSE(g.Shown("Menu/RateUs"));
  g.Tap("Menu/Main/RateButton");
  ASSERT_TRUE(g.Shown("Menu/RateUs"));
  g.Settle();
  g.Tap("Menu/RateUs/Window/Rate");
  EXPECT_FALSE(g.Shown("Menu/RateUs"));
  g.Tap("Menu/Main/PrivacyButton");
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], g.menu().urlRate);
  EXPECT_EQ(opened[1], g.menu().urlPrivacy);

  // Escape on the main screen asks before leaving; no closes it and preloads an ad; yes quits
  InputState& keys = g.sim->engine().System<InputSystem>().State();
  keys.KeyDown(Key::Escape);
  g.sim->Frames(1);
  keys.KeyUp(Key::Escape);
  g.sim->Frames(1);
  ASSERT_TRUE(g.Shown("Menu/Exit"));
  const int loads = g.adLayer().LoadsRequested(AdFormat::Interstitial);
  g.Settle();
  g.Tap("Menu/Exit/Window/No");
  EXPECT_FALSE(g.Shown("Menu/Exit"));
  EXPECT_EQ(g.adLayer().LoadsRequested(AdFormat::Interstitial), loads + 1);
  EXPECT_FALSE(g.sim->engine().QuitRequested());
  g.menu().ShowExitPrompt();
  g.Settle();
  g.Tap("Menu/Exit/Window/Yes");
  EXPECT_TRUE(g.sim->engine().QuitRequested());
}

TEST(MenuPrompts, TheSettingsButtonOpensTheSettingsSlotWhenOneIsSet) {
  DataFolder folder;
  MenuGame g(folder.path);
  BasePanel* main = g.sim->Get<BasePanel>("Menu/Main");
  if (!g.menu().settingsPanel.Get()) {
    g.Tap("Menu/TopBar/Settings");  // an empty slot: nothing opens, nothing breaks
    EXPECT_EQ(g.nav().Top(), main);
    g.menu().settingsPanel = Ref<BasePanel>(&g.levels());  // any panel stands in for the slot here
  }
  g.Tap("Menu/TopBar/Settings");
  EXPECT_EQ(g.nav().Top(), g.menu().settingsPanel.Get());
  EXPECT_NE(g.nav().Top(), main);
}

TEST(MenuPrompts, TheRatePromptComesThreeSecondsInWhenTheSelectedLevelIsOdd) {
  DataFolder folder;
  {
    MenuGame g(folder.path);
    g.handler().data.selectedLevelIndex = 1;
    g.handler().Save();
  }
  MenuGame g(folder.path);
  g.sim->GameSeconds(2.8);
  EXPECT_FALSE(g.Shown("Menu/RateUs"));
  g.sim->GameSeconds(0.4);
  EXPECT_TRUE(g.Shown("Menu/RateUs"));
}

TEST(MenuRewards, TheFourRewardButtonsGrantTheirRewardAfterTheVideo) {
  const struct {
    const char* button;
    RewardType type;
    const char* currency;  // nullptr: the fuel
    int amount;
  } rows[] = {{"FreeCash", RewardType::freeCash, "cash", AdsPluginScript::kFreeCash},
              {"FreeGold", RewardType::freeGold, "gold", AdsPluginScript::kFreeGold},
              {"FreeFuel", RewardType::freeFule, nullptr, AdsPluginScript::kFreeFuel},
              {"FreeSpin", RewardType::freeSpin, "spins", 1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.button);
    DataFolder folder;
    MenuGame g(folder.path);
    g.sim->GameSeconds(1);  // the preloaded video is in
    auto held = [&] { return r.currency ? g.handler().GetData(r.currency) : g.Fuel(); };
    const int before = held();
    const int shows = g.adLayer().ShowsStarted(AdFormat::Rewarded);
    g.Tap(std::string("Menu/Main/Rewards/") + r.button);
    EXPECT_EQ(g.ads().rewardType, r.type);
    EXPECT_EQ(g.adLayer().ShowsStarted(AdFormat::Rewarded), shows + 1);
    g.sim->GameSeconds(7);  // the video plays to its end, the grant follows half a second later
    EXPECT_EQ(held(), before + r.amount);
  }
}

}  // namespace
}  // namespace sky::menutest
