// Boot to the menu, a level and back, headless on the real base, menu and gameplay scenes, as a timeline.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "ads/AdsPluginScript.h"
#include "ads/RegisterAdsTypes.h"
#include "panels/RegisterRewardPanelTypes.h"
#include "platform/services/AdsService.h"
#include "core/BaseScene.h"
#include "core/CustomSceneManager.h"
#include "LevelSim.h"
#include "effects/RadialBlur.h"
#include "effects/RegisterEffectTypes.h"
#include "hud/RegisterHudTypes.h"
#include "menu/RegisterMenuTypes.h"
#include "hud/UI_Manager.h"
#include "heli/Autopilot.h"
#include "objectives/LineRendrerLine.h"
#include "platform/cameras/FreeLookCamera.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/base/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/ScratchFolder.h"

namespace sky::test {
namespace {

// The real gameplay scene also carries the camera's image effects.
void RegisterGameTypes(TypeRegistry& r) {
  RegisterFlowTypes(r);
  RegisterEffectTypes(r);
  RegisterHudTypes(r);
  RegisterMenuTypes(r);
  RegisterRewardPanelTypes(r);
  RegisterAdsTypes(r);
}

// The game's own content, with the save file in a fresh folder.
struct Game {
  ScratchFolder scratch{"skyhook-level"};
  std::filesystem::path folder = scratch.path;
  Sim sim{[this] {
    SimOptions o;
    o.registerTypes = RegisterGameTypes;
    o.dataDir = folder;
    return o;
  }()};

  CustomSceneManager& scenes() { return *CustomSceneManager::instance.Get(); }
  DataHandler& handler() { return *DataHandler::Instance(); }
  LevelData& saved(int c, int l) { return *(*(*handler().data.chapters)[static_cast<size_t>(c)]->c_levels)[static_cast<size_t>(l)]; }
  UI_Manager& hud() { return *sim.Get<UI_Manager>("HUD"); }
  GameManager& gm() { return *GameManager::instance.Get(); }
  bool Live(const char* path) { return sim.Find(path) && sim.Find(path)->ActiveInHierarchy(); }
  bool SceneLive(const char* name) {
    Scene* s = sim.engine().FindScene(name);
    return s && s->IsLive() && !s->IsUnloading();
  }
  // Runs until the loading screen is gone again; returns the game seconds it took.
  double UntilLoaded() {
    double start = sim.time().GameTime();
    for (int i = 0; i < 2000 && scenes().IsLoading(); ++i) sim.Frames(1);
    return sim.time().GameTime() - start;
  }
  // Presses a button of the screens through its click list, as a tap would.
  void Click(const char* path) {
    Button* b = sim.Get<Button>(path);
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->GetNode().ActiveInHierarchy()) << path << " is not on screen";
    b->onClick.Invoke();
  }
  // Flips a toggle of the screens, as a tap would.
  void Flip(const char* path) {
    Toggle* t = sim.Get<Toggle>(path);
    ASSERT_NE(t, nullptr) << path;
    ASSERT_TRUE(t->GetNode().ActiveInHierarchy()) << path << " is not on screen";
    t->SetIsOn(!t->IsOn());
  }
  void PressPlay() {
    sim.Get<Button>("Menu/Hangar/Actions/PlayButton")->onClick.Invoke();  // the button's click list calls the play handler
    sim.GameSeconds(0.5);
    EXPECT_TRUE(scenes().IsLoading());
    UntilLoaded();
    sim.Frames(3);  // controller, HUD and chapter switch; mission start; mission first activated
  }
};

TEST(LevelFlowScenario, BootMenuLandingLevelAndBack) {
  Game g;
  LogCapture log;
  BaseScene::Load(g.sim.engine());
  g.sim.Frames(1);

  // frame 1: the base scene alone, its content check clean, the start-up music playing
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_TRUE(SoundManager::instance->Find("MM")->source->IsPlaying());
  EXPECT_EQ(CustomSceneManager::CurrentSession(), GameSession::Loading);
  EXPECT_FALSE(g.Live("LoadingScreen"));

  // 6 s: the loading screen comes up with a hint; 2 s later the menu is there and the screen gone
  g.sim.GameSeconds(6.05);
  EXPECT_TRUE(g.Live("LoadingScreen"));
  EXPECT_FALSE(g.scenes().Hint().empty());
  EXPECT_EQ(g.sim.Get<Text>("LoadingScreen/Hint")->text, g.scenes().Hint());
  EXPECT_EQ(g.sim.Get<Slider>("LoadingScreen/ProgressBar")->value, 0.0f);
  EXPECT_GE(g.UntilLoaded(), 1.9);
  EXPECT_TRUE(g.SceneLive("MainMenue"));
  EXPECT_FALSE(g.Live("LoadingScreen"));
  EXPECT_EQ(CustomSceneManager::CurrentSession(), GameSession::MainMenu);
  // the ads were asked to load: a rewarded video, an interstitial and an app-open ad
  AdsService& ads = g.sim.engine().System<AdsService>();
  for (AdFormat f : {AdFormat::Rewarded, AdFormat::Interstitial, AdFormat::AppOpen}) EXPECT_EQ(ads.LoadsRequested(f), 1);

  // play: the gameplay scene replaces the menu and the saved level (chapter 0, level 0) starts
  g.PressPlay();
  EXPECT_FALSE(g.SceneLive("MainMenue"));
  EXPECT_TRUE(g.SceneLive("Envoirnment_b"));
  EXPECT_EQ(CustomSceneManager::CurrentSession(), GameSession::Story);
  EXPECT_EQ(g.gm().playerHeli.Get(), g.sim.Find("Heli01"));
  ASSERT_NE(g.gm().PlayerEngine(), nullptr);
  // the rope hangs between the helicopter's two line points
  EXPECT_EQ(g.sim.Get<LineRendrerLine>("Rope")->pos1.Get(), g.gm().PlayerEngine()->attachmentPoint_2.Get());
  EXPECT_EQ(g.sim.Get<LineRendrerLine>("Rope")->pos2.Get(), g.gm().PlayerEngine()->attachmentPoint.Get());
  // the main and chase rigs look at and follow it, the tower rig looks at it
  Node* heli = g.sim.Find("Heli01");
  EXPECT_EQ(g.sim.Get<FreeLookCamera>("Cameras/MainRig")->lookAt.Get(), heli);
  EXPECT_EQ(g.sim.Get<VirtualCamera>("Cameras/ChaseRig")->follow.Get(), heli);
  EXPECT_EQ(g.sim.Get<VirtualCamera>("Cameras/SideRig")->lookAt.Get(), heli);
  EXPECT_EQ(g.gm().theLevel.Get(), g.sim.Find("Missions/Chapter0/Level0_FirstFlight"));
  EXPECT_TRUE(g.Live("Missions/Chapter0/Level0_FirstFlight/ClimbRing"));
  EXPECT_FALSE(g.Live("Missions/Chapter0/Level1_FlagsAndTurns"));
  // the HUD's first time scale came before the mission's briefing
  EXPECT_FLOAT_EQ(g.sim.time().TimeScale(), 0.2f);
  EXPECT_TRUE(g.Live("HUD/Briefing"));

  EXPECT_EQ(g.sim.Get<Text>("HUD/Briefing/Panel/Text")->text, g.gm().TheMission()->breafingText);

  // confirm, switch the engine on, land on the pad
  g.Click("HUD/Briefing/Panel/Go");
  g.Flip("HUD/GamePlay/Engine");
  g.sim.GameSeconds(3);  // a short hop: it comes down below the crash speed
  EXPECT_TRUE(g.gm().PlayerEngine()->isEngine);
  g.Flip("HUD/GamePlay/Engine");
  EXPECT_FALSE(g.gm().PlayerEngine()->isEngine);
  for (int i = 0; i < 60 * 60 && !g.gm().PlayerEngine()->isGrounded; ++i) g.sim.Frames(1);  // sinks back down
  ASSERT_TRUE(g.gm().PlayerEngine()->isGrounded);
  EXPECT_FALSE(g.gm().PlayerEngine()->hasCrashed);
  g.gm().wantedSpot = true;
  g.sim.Frames(1);
  EXPECT_EQ(g.gm().GetOutcome(), GameManager::Outcome::Completed);
  const int cash = RuntimeResources::Instance()->LevelCash(0, 0);
  const int gold = RuntimeResources::Instance()->LevelCoins(0, 0);
  EXPECT_EQ(g.sim.Get<Text>("HUD/GameOver/Completed/Panel/Cash/Text")->text, std::to_string(cash));
  EXPECT_EQ(g.handler().GetData("cash"), 4000);  // the level cash waits for the continue button
  // written and read back: a fresh read of the file holds the stars and the unlock
  g.handler().Load();
  EXPECT_EQ(g.saved(0, 0).stars, 1);
  EXPECT_TRUE(g.saved(0, 0).l_cleared);
  EXPECT_TRUE(g.saved(0, 1).l_unlocked);

  // continue: back to the menu, then the reward is credited
  g.Click("HUD/GameOver/Completed/Panel/Continue");
  g.sim.GameSeconds(0.5);
  EXPECT_EQ(g.handler().GetData("cash"), 4000 + cash);
  EXPECT_EQ(g.handler().GetData("gold"), 10 + gold);
  g.UntilLoaded();
  g.sim.Frames(1);
  EXPECT_TRUE(g.SceneLive("MainMenue"));
  EXPECT_FALSE(g.SceneLive("Envoirnment_b"));
  EXPECT_EQ(GameManager::instance.Get(), nullptr);
  EXPECT_EQ(CustomSceneManager::CurrentSession(), GameSession::MainMenu);
  // the menu released the catalogue; the next use reads it again with the same content
  ASSERT_NE(RuntimeResources::Instance(), nullptr);
  EXPECT_EQ(RuntimeResources::Instance()->LevelCash(0, 0), cash);
  EXPECT_FLOAT_EQ(g.sim.time().TimeScale(), 1.0f);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(LevelFlowScenario, TimedLevelRunsOutAndGoesHome) {
  Game g;
  BaseScene::Load(g.sim.engine());
  g.sim.GameSeconds(6.05);
  g.UntilLoaded();
  g.saved(0, 3).l_unlocked = true;  // the flight school's first countdown
  g.handler().data.selectedLevelIndex = 3;

  g.PressPlay();
  EXPECT_EQ(g.gm().theLevel.Get(), g.sim.Find("Missions/Chapter0/Level3_AgainstTheClock"));
  EXPECT_EQ(g.sim.Get<Text>("HUD/GamePlay/Timer/Text")->text, "04:15");
  g.Click("HUD/Briefing/Panel/Go");
  g.sim.GameSeconds(254.5);
  EXPECT_EQ(g.hud().timerText->text, "00:01");
  g.sim.GameSeconds(0.6);
  EXPECT_EQ(g.gm().GetOutcome(), GameManager::Outcome::Failed);
  EXPECT_EQ(g.sim.Get<RadialBlur>("ScreenCamera")->grayAmount, 1.0f);  // the picture turns grey
  g.sim.GameSeconds(1.6);
  EXPECT_TRUE(g.Live("HUD/GameOver/Failed"));
  EXPECT_FALSE(g.saved(0, 3).l_cleared);

  // restart: the same scene again, the same (saved) mission, its countdown from the top
  g.Click("HUD/GameOver/Failed/Panel/Restart");
  g.sim.GameSeconds(0.5);
  g.UntilLoaded();
  g.sim.Frames(3);
  EXPECT_EQ(g.gm().GetOutcome(), GameManager::Outcome::Playing);
  EXPECT_EQ(g.gm().theLevel.Get(), g.sim.Find("Missions/Chapter0/Level3_AgainstTheClock"));
  EXPECT_EQ(g.hud().timerText->text, "04:15");

  g.hud().OnHomeButton();
  g.sim.GameSeconds(0.5);
  g.UntilLoaded();
  g.sim.Frames(1);
  EXPECT_TRUE(g.SceneLive("MainMenue"));
  EXPECT_EQ(g.handler().GetData("cash"), 4000);
  EXPECT_FLOAT_EQ(g.sim.time().TimeScale(), 1.0f);
}

TEST(LevelFlowScenario, TheAutopilotFliesTheLandingLevelFromTheMenuAndBack) {
  Game g;
  BaseScene::Load(g.sim.engine());
  g.sim.GameSeconds(6.05);
  g.UntilLoaded();
  g.PressPlay();
  g.hud().OnConfirmBreafing();
  // level 0 is the first lesson: up into the ring over the heliport and through the finish flag, as a player
  // flies it, through the axes and the engine switch
  auto* pilot = g.gm().playerHeli->Add<Autopilot>();
  pilot->TakeOff(30);
  pilot->FlyThrough(Vec3(0, 30, 45));    // the ring over the heliport
  pilot->FlyThrough(Vec3(55, 34, 150));  // the finish flag on the hill
  for (int i = 0; i < 60 * 240 && g.gm().GetOutcome() == GameManager::Outcome::Playing; ++i) g.sim.Frames(1);
  {
    Vec3 at = g.gm().playerHeli->GetTransform().Position();
    ASSERT_EQ(g.gm().GetOutcome(), GameManager::Outcome::Completed)
        << "autopilot at " << pilot->Current() << ", helicopter at " << at.x << " " << at.y << " " << at.z
        << " finish flag live " << g.Live("Missions/Chapter0/Level0_FirstFlight/FinishFlag");
  }
  EXPECT_FALSE(g.gm().PlayerEngine()->hasCrashed);
  EXPECT_EQ(g.saved(0, 0).stars, 1);
  g.hud().OnContinueButton();
  g.sim.GameSeconds(0.5);
  g.UntilLoaded();
  g.sim.Frames(1);
  EXPECT_TRUE(g.SceneLive("MainMenue"));
  EXPECT_EQ(g.handler().GetData("cash"), 4000 + RuntimeResources::Instance()->LevelCash(0, 0));
}

TEST(LevelFlowScenario, ExitsPaceTheFullScreenAds) {
  Game g;
  BaseScene::Load(g.sim.engine());
  g.sim.GameSeconds(6.05);
  g.UntilLoaded();
  AdsService& ads = g.sim.engine().System<AdsService>();
  std::vector<std::string> shown;
  for (int exit = 0; exit < 4; ++exit) {
    g.PressPlay();
    const int inter = ads.ShowsStarted(AdFormat::Interstitial), rewarded = ads.ShowsStarted(AdFormat::Rewarded);
    g.hud().OnHomeButton();
    g.sim.GameSeconds(0.5);
    shown.push_back(ads.ShowsStarted(AdFormat::Interstitial) > inter ? "interstitial"
                    : ads.ShowsStarted(AdFormat::Rewarded) > rewarded ? "rewarded"
                                                                       : "none");
    g.UntilLoaded();
    g.sim.GameSeconds(6);  // the ad in front plays out and its successor loads
    EXPECT_FALSE(ads.Presenting()) << exit;
  }
  // interstitial, interstitial, then a rewarded video of type normal that grants nothing, and round again
  EXPECT_EQ(shown, (std::vector<std::string>{"interstitial", "interstitial", "rewarded", "interstitial"}));
  EXPECT_EQ(AdsPluginScript::instance.Get()->rewardType, RewardType::normal);
}

TEST(LevelFlowScenario, EverySavedLevelOfTheGameplaySceneStarts) {
  Game g;
  BaseScene::Load(g.sim.engine());
  g.sim.GameSeconds(6.05);
  g.UntilLoaded();
  const int chapters = 2, levels = 5;  // the gameplay scene's chapters so far, as many levels as the saved state
  for (int c = 0; c < chapters; ++c)
    for (int l = 0; l < levels; ++l) {
      SCOPED_TRACE("chapter " + std::to_string(c) + " level " + std::to_string(l));
      LogCapture log;
      g.handler().data.selectedChapterIndex = c;
      g.handler().data.selectedLevelIndex = l;
      g.scenes().LoadSceneAsync("Envoirnment_b", GameSession::Story);
      g.UntilLoaded();
      g.sim.Frames(3);
      EXPECT_EQ(log.Count(LogLevel::Error), 0);
      ASSERT_NE(GameManager::instance.Get(), nullptr);
      ASSERT_NE(g.gm().TheMission(), nullptr);
      EXPECT_EQ(g.gm().selectedChapter, c);
      EXPECT_EQ(g.gm().selectedLevel, l);
      EXPECT_TRUE(g.Live("HUD/Briefing"));
      g.scenes().LoadSceneAsync("MainMenue", GameSession::MainMenu);
      g.UntilLoaded();
    }
}

}  // namespace
}  // namespace sky::test
