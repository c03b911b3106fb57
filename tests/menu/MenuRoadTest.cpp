// The road of one level on the real scenes, pressed through the widgets: boot, menu, level selection,
// hangar, play, the level flown by the autopilot, completion, continue, and the menu again with the cash
// credited and the next level open; then restart, home and a failure.
#include <gtest/gtest.h>

#include "MenuGame.h"
#include "heli/Autopilot.h"
#include "hud/UI_Manager.h"
#include "level/GameManager.h"
#include "platform/base/Log.h"

namespace sky::menutest {
namespace {

const std::string kLevel1 = "Menu/Levels/Window/Pages/Strip/Chapter1/Row/Level1";
const std::string kLevel2 = "Menu/Levels/Window/Pages/Strip/Chapter1/Row/Level2";

GameManager& Gm() { return *GameManager::instance.Get(); }

// From the main screen to a flight of chapter 0's level `level`.
void FlyLevel(MenuGame& g, const std::string& levelButton) {
  g.Tap("Menu/Main/PlayButton");
  g.Settle();
  ASSERT_EQ(g.nav().Top(), &g.levels());
  g.Tap(levelButton);
  g.Settle();
  ASSERT_EQ(g.nav().Top(), &g.hangar());
  g.Tap("Menu/Hangar/Actions/PlayButton");
  g.sim->GameSeconds(0.6);
  ASSERT_TRUE(g.scenes().IsLoading());
  g.UntilLoaded();
  ASSERT_TRUE(g.SceneLive("Envoirnment_b"));
  ASSERT_NE(GameManager::instance.Get(), nullptr);
}

void TapHud(MenuGame& g, const std::string& path) {
  g.Tap(path);
}

TEST(MenuRoad, BootMenuLevelsHangarPlayCompleteContinueAndBack) {
  DataFolder folder;
  LogCapture log;
  MenuGame g(folder.path);
  EXPECT_EQ(CustomSceneManager::CurrentSession(), GameSession::MainMenu);
  EXPECT_TRUE(g.Shown("Hangar3D/Platform/Heli01"));
  const int cash = RuntimeResources::Instance()->LevelCash(0, 0);
  const int gold = RuntimeResources::Instance()->LevelCoins(0, 0);

  FlyLevel(g, kLevel1);
  EXPECT_EQ(g.Fuel(), 9);
  EXPECT_EQ(Gm().selectedChapter, 0);
  EXPECT_EQ(Gm().selectedLevel, 0);
  EXPECT_EQ(g.handler().data.selectedHeliIndex, 0);
  EXPECT_EQ(CustomSceneManager::CurrentSession(), GameSession::Story);

  // the briefing's go button, then the autopilot flies the first lesson through the four axes: up into the
  // ring over the heliport and on through the finish flag
  TapHud(g, "HUD/Briefing/Panel/Go");
  auto* pilot = Gm().playerHeli->Add<Autopilot>();
  pilot->TakeOff(30);
  pilot->FlyThrough(Vec3(0, 30, 45));    // the ring over the heliport
  pilot->FlyThrough(Vec3(55, 34, 150));  // the finish flag on the hill
  for (int i = 0; i < 60 * 240 && Gm().GetOutcome() == GameManager::Outcome::Playing; ++i) g.sim->Frames(1);
  ASSERT_EQ(Gm().GetOutcome(), GameManager::Outcome::Completed) << "autopilot at " << pilot->Current();
  for (int i = 0; i < 60 * 30 && !g.Shown("HUD/GameOver/Completed/Panel/Continue"); ++i) g.sim->Frames(1);
  g.sim->GameSeconds(1);

  // continue: the menu again, the level's cash and gold credited, level 2 open on the level page
  TapHud(g, "HUD/GameOver/Completed/Panel/Continue");
  g.sim->GameSeconds(0.6);
  g.UntilLoaded();
  ASSERT_TRUE(g.MenuUp());
  EXPECT_EQ(g.handler().GetData("cash"), 4000 + cash);
  EXPECT_EQ(g.handler().GetData("gold"), 10 + gold);
  g.sim->GameSeconds(1.1);
  EXPECT_EQ(g.TextAt("Menu/TopBar/Cash/Value"), std::to_string(4000 + cash));
  EXPECT_EQ(g.nav().Top(), g.sim->Get<BasePanel>("Menu/Main"));
  g.Tap("Menu/Main/PlayButton");
  g.Settle();
  EXPECT_FALSE(g.Shown(kLevel2 + "/Lock"));
  EXPECT_TRUE(g.Shown(kLevel1 + "/StarSlots/Star0"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(MenuRoad, RestartCostsFuelHomeGoesBackAndAFailureShowsItsScreen) {
  DataFolder folder;
  MenuGame g(folder.path);
  FlyLevel(g, kLevel1);
  EXPECT_EQ(g.Fuel(), 9);
  // pause, restart: the same level again, one more unit spent
  TapHud(g, "HUD/Briefing/Panel/Go");
  g.sim->GameSeconds(0.5);
  TapHud(g, "HUD/GamePlay/Pause");
  TapHud(g, "HUD/Pause/Panel/Restart");
  g.sim->GameSeconds(0.6);
  g.UntilLoaded();
  EXPECT_EQ(g.Fuel(), 8);
  EXPECT_EQ(Gm().selectedLevel, 0);
  // restart with an empty tank still restarts (the HUD does not check first)
  g.fuel().Use(RegeneratingValues::kFuel, 8);
  TapHud(g, "HUD/Briefing/Panel/Go");
  g.sim->GameSeconds(0.5);
  TapHud(g, "HUD/GamePlay/Pause");
  TapHud(g, "HUD/Pause/Panel/Restart");
  g.sim->GameSeconds(0.6);
  g.UntilLoaded();
  EXPECT_TRUE(g.SceneLive("Envoirnment_b"));
  EXPECT_EQ(g.Fuel(), 0);

  // a crash fails the level; home from the failure screen leads back to the menu with nothing credited
  TapHud(g, "HUD/Briefing/Panel/Go");
  Gm().LevelFailedSequence();
  for (int i = 0; i < 60 * 10 && !g.Shown("HUD/GameOver/Failed"); ++i) g.sim->Frames(1);
  ASSERT_TRUE(g.Shown("HUD/GameOver/Failed"));
  g.sim->GameSeconds(0.5);
  TapHud(g, "HUD/GameOver/Failed/Panel/Home");
  g.sim->GameSeconds(0.6);
  g.UntilLoaded();
  ASSERT_TRUE(g.MenuUp());
  EXPECT_EQ(g.handler().GetData("cash"), 4000);
  EXPECT_FLOAT_EQ(g.sim->time().TimeScale(), 1.0f);
  // with no fuel left, play from the hangar brings the out-of-fuel pop-up
  g.Tap("Menu/Main/HangarButton");
  g.Settle();
  g.Tap("Menu/Hangar/Actions/PlayButton");
  g.sim->GameSeconds(0.6);
  EXPECT_FALSE(g.scenes().IsLoading());
  EXPECT_TRUE(g.Shown("Menu/NotEnoughFuel"));
}

}  // namespace
}  // namespace sky::menutest
