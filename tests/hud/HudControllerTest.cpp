// The HUD controller on the level test scene: time scales per screen, the progress bar, the exits and their
// ad pacing, the outcome screens and the star reveal, the cargo button and the sound toggle.
#include <gtest/gtest.h>

#include "HudSim.h"
#include "objectives/ObjectiveWorld.h"
#include "platform/audio/AudioListener.h"
#include "platform/base/Log.h"
#include "platform/ui/Image.h"

namespace sky::test {
namespace {

TEST(HudControllerTest, TimeScaleAndPhysicsStepPerScreen) {
  HudSim g;
  // The mission opened its briefing at 0.2 over the HUD's first 0.5.
  EXPECT_TRUE(g.Active("HUD/Briefing"));
  EXPECT_FALSE(g.Active("HUD/GamePlay"));
  const struct {
    const char* step;
    void (UI_Manager::*press)();
    float scale, physicsStep;
    const char* shown;
    const char* hidden;
  } table[] = {
      {"confirm briefing", &UI_Manager::OnConfirmBreafing, 1, 0.02f, "HUD/GamePlay", "HUD/Briefing"},
      {"pause", &UI_Manager::OnPauseButton, 0, 0, "HUD/Pause", "HUD/GamePlay"},
      {"resume", &UI_Manager::OnResumeGame, 1, 0.02f, "HUD/GamePlay", "HUD/Pause"},
  };
  // The rows share one HudSim and run in order, each starting from the screen the row before it
  // left, so they cannot be reordered freely. The hidden column names the screen that was showing
  // before the press.
  for (const auto& row : table) {
    (g.hud().*row.press)();
    g.sim.Frames(1);
    EXPECT_FLOAT_EQ(g.TimeScale(), row.scale) << row.step;
    EXPECT_FLOAT_EQ(g.Step(), row.physicsStep) << row.step;
    EXPECT_TRUE(g.Active(row.shown)) << row.step;
    EXPECT_FALSE(g.Active(row.hidden)) << row.step;
  }
  // Resume restores 1 whatever ran before the pause (a slow-motion shot here).
  g.sim.time().SetTimeScale(0.3f);
  // No frame runs between pause and resume, so both take effect within the call.
  g.hud().OnPauseButton();
  g.hud().OnResumeGame();
  EXPECT_FLOAT_EQ(g.TimeScale(), 1);
}

TEST(HudControllerTest, FirstActivationRunsAtHalfSpeed) {
  Sim sim(RegisterHudTestTypes);
  // There is no mission in this scene to open a briefing, which leaves the HUD's own starting
  // scale to be seen. The text of HudNode() has to end in a comma, because the End node follows it
  // directly in the array.
  sim.LoadJson(R"({"nodes": [)" + HudNode() + R"({"name": "End"}]})");
  sim.Frames(1);
  EXPECT_FLOAT_EQ(sim.time().TimeScale(), 0.5f);
  EXPECT_FLOAT_EQ(sim.time().FixedDeltaTime(), 0.005f);
  EXPECT_TRUE(sim.Find("HUD/GamePlay")->ActiveInHierarchy());
  EXPECT_FALSE(sim.Find("HUD/GameOver")->ActiveInHierarchy());
}

TEST(HudControllerTest, ProgressFillsPerWholeSecondAndCompletesOnce) {
  HudSim g;
  g.hud().OnConfirmBreafing();
  // Worked through: 0.9 s, a break and another 0.9 s give 0, as neither run reaches a whole
  // second. Another 0.2 s makes 1.1 s and one step of 30. A further 2.05 s makes 3.15 s, three
  // steps in all, so 90.
  g.hud().incrementAmount = 30;
  g.hud().progressBool = true;
  g.sim.GameSeconds(0.9);
  g.hud().progressBool = false;  // left the area: the 0.9 s are lost
  // Runs a frame while the flag is off, so that the HUD gets to see the break before filling
  // starts again.
  g.sim.Frames(1);
  g.hud().progressBool = true;
  g.sim.GameSeconds(0.9);
  EXPECT_FLOAT_EQ(g.bar().Value(), 0);
  g.sim.GameSeconds(0.2);
  EXPECT_FLOAT_EQ(g.bar().Value(), 30);
  g.sim.GameSeconds(2.05);
  EXPECT_FLOAT_EQ(g.bar().Value(), 90);
  EXPECT_EQ(g.gm().GetOutcome(), GameManager::Outcome::Playing);
  // From 90 a step of 30 would overshoot; a step of 10 lands on exactly 100 and shows that the
  // limit itself completes the level.
  g.hud().incrementAmount = 10;
  g.sim.GameSeconds(1.1);  // exactly 100
  EXPECT_FLOAT_EQ(g.bar().Value(), 100);
  EXPECT_TRUE(g.hud().isCompleted);
  EXPECT_EQ(g.gm().GetOutcome(), GameManager::Outcome::Completed);
  EXPECT_EQ(g.Played("complete"), 1);
  g.sim.GameSeconds(3);  // further filling completes nothing again
  EXPECT_EQ(g.Played("complete"), 1);
}

TEST(HudControllerTest, ProgressColours) {
  const struct {
    float value;
    Color colour;
  } cases[] = {
      {0, {1, 0, 0, 1}},   {24.9f, {1, 0, 0, 1}}, {25, {1, 0.92156863f, 0.015686275f, 1}},
      {49.9f, {1, 0.92156863f, 0.015686275f, 1}}, {50, {0, 1, 0, 1}}, {100, {0, 1, 0, 1}},
  };
  // The cases sit on both sides of each threshold: below 25 is red, from 25 to below 50 yellow,
  // and from 50 up green. The boundary value belongs to the higher colour.
  for (const auto& c : cases) EXPECT_EQ(UI_Manager::ProgressColour(c.value), c.colour) << c.value;
  HudSim g;
  // No frame runs before the fill is read, so the colour has to follow from the value change
  // itself.
  g.bar().SetValue(30);
  EXPECT_EQ(g.sim.Get<Image>("HUD/GamePlay/Progress/Fill")->color, UI_Manager::ProgressColour(30));
}

TEST(HudControllerTest, TheFirstExitPressWins) {
  HudSim g;
  g.hud().OnConfirmBreafing();
  g.gm().LevelCompleteSequence();
  g.sim.Frames(1);
  const int cashBefore = g.handler().GetData("cash");
  const int reward = g.gm().lvlRewardCash;
  // With a reward of zero the check for a single credit below would pass even if nothing were
  // credited.
  ASSERT_GT(reward, 0);
  LogCapture log;
  // Four presses arrive before time moves on. Continue comes first, so its reward, its advert and
  // its click are the ones that count; a second Continue would otherwise credit the reward twice.
  g.hud().OnContinueButton();
  g.hud().OnContinueButton();
  g.hud().RestartMission();
  g.hud().OnHomeButton();
  EXPECT_FLOAT_EQ(g.TimeScale(), 1);
  g.sim.GameSeconds(1);
  EXPECT_EQ(g.handler().GetData("cash"), cashBefore + reward);  // credited once
  EXPECT_EQ(g.ads().interstitialsShown, 1);
  EXPECT_EQ(g.Played("button"), 2);  // the briefing and the first exit only
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no scene manager"));  // the test level has none
}

// The count moves 0 to 1 to 2 with an interstitial each time, and at 2 the exit shows a rewarded
// video and starts again from 0. So the third exit in a row is the one with the video.
TEST(HudControllerTest, ExitsPaceInterstitialsAndRewardedVideos) {
  const struct {
    int countBefore;
    int interstitials, rewarded, countAfter;
  } table[] = {{0, 1, 0, 1}, {1, 1, 0, 2}, {2, 0, 1, 0}};
  for (const auto& row : table) {
    HudSim g;
    LogCapture quiet;
    g.handler().interstitialCount = row.countBefore;
    // Starts from a type other than normal, so that the check in the rewarded row proves the exit
    // set it back.
    g.ads().rewardType = RewardType::cashX2;
    g.hud().OnHomeButton();
    g.sim.GameSeconds(0.6);
    EXPECT_EQ(g.ads().interstitialsShown, row.interstitials) << row.countBefore;
    EXPECT_EQ(g.ads().rewardedShown, row.rewarded) << row.countBefore;
    EXPECT_EQ(g.handler().interstitialCount, row.countAfter) << row.countBefore;
    if (row.rewarded) {
      EXPECT_EQ(g.ads().rewardType, RewardType::normal);
    }
  }
}

TEST(HudControllerTest, RestartAndHomeFromTheCompletionPanelCreditNothing) {
  for (auto press : {&UI_Manager::RestartMission, &UI_Manager::OnHomeButton}) {
    HudSim g;
    LogCapture quiet;
    g.gm().LevelCompleteSequence();
    g.sim.Frames(1);
    // Read after the completion sequence has run, so the comparison measures what the exit press
    // alone does to the cash.
    const int cash = g.handler().GetData("cash");
    (g.hud().*press)();
    g.sim.GameSeconds(1);
    EXPECT_EQ(g.handler().GetData("cash"), cash);
  }
}

// Whichever outcome screen opens first stays, and the later call neither swaps the panel nor plays
// its sound. Each block builds a new HudSim, because the outcome cannot be taken back within one.
TEST(HudControllerTest, TheFirstOutcomeKeepsItsScreen) {
  {
    HudSim g;
    g.hud().LevelFailedUI();
    g.hud().LevelCompleteUI();
    EXPECT_TRUE(g.Active("HUD/GameOver/Failed"));
    EXPECT_FALSE(g.Active("HUD/GameOver/Completed"));
    EXPECT_EQ(g.Played("fail"), 1);
  }
  {
    HudSim g;
    g.hud().LevelCompleteUI();
    g.hud().LevelFailedUI();
    EXPECT_TRUE(g.Active("HUD/GameOver/Completed"));
    EXPECT_FALSE(g.Active("HUD/GameOver/Failed"));
    EXPECT_EQ(g.Played("fail"), 0);
  }
  {
    // A failed level's full progress bar does not complete it.
    HudSim g;
    g.hud().LevelFailedUI();
    g.bar().SetValue(100);
    g.sim.Frames(2);
    EXPECT_FALSE(g.hud().isCompleted);
    EXPECT_EQ(g.Played("complete"), 0);
  }
}

TEST(HudControllerTest, StarRevealShowsTheStoredStarsOneByOne) {
  const struct {
    int stored, shownAt1s, shownAt2s;
  } table[] = {{0, 0, 0}, {2, 1, 2}, {3, 1, 3}, {7, 1, 3}};  // more than the images: all three
  for (const auto& row : table) {
    LevelSetup setup;
    // The stored count may exceed the three star images; 7 has to end with all three shown and no
    // access past them.
    setup.storedStars = row.stored;
    HudSim g(setup);
    // The level opens in slow motion, so the scale is set to 1 to time the reveal at normal speed.
    g.sim.time().SetTimeScale(1);
    g.hud().LevelCompleteUI();
    auto shown = [&] {
      int n = 0;
      for (const char* s : {"HUD/GameOver/Completed/Star0", "HUD/GameOver/Completed/Star1", "HUD/GameOver/Completed/Star2"})
        n += g.Active(s) ? 1 : 0;
      return n;
    };
    // Checks fall just after the full seconds, at 1.01 s and 2.01 s. With 3 stored, one star shows
    // at the first check and all three at the second, so the last two both appear between them.
    g.sim.GameSeconds(1.01);
    EXPECT_EQ(shown(), row.shownAt1s) << row.stored;
    g.sim.GameSeconds(1.0);
    EXPECT_EQ(shown(), row.shownAt2s) << row.stored;
  }
}

TEST(HudControllerTest, CargoButtonWithoutASlingDoesNothing) {
  HudSim g;
  g.hud().TakeCargoOf(*g.sim.Find("Heli"));
  // Taking the cargo of a helicopter without a sling leaves the reference empty, and the button
  // press has to bear that.
  EXPECT_EQ(g.hud().cargo.Get(), nullptr);
  g.hud().OnCargoButton();  // nothing to toggle, nothing fails
}

TEST(HudControllerTest, EngineAndSoundToggles) {
  HudSim g;
  HeliMainEngine* heli = g.gm().PlayerEngine();
  g.hud().OnConfirmBreafing();
  g.sim.Get<Toggle>("HUD/GamePlay/Engine")->SetIsOn(true);
  EXPECT_TRUE(heli->isEngine);
  g.sim.Get<Toggle>("HUD/GamePlay/Engine")->SetIsOn(false);
  EXPECT_FALSE(heli->isEngine);

  // Start-up set the toggle from the save without saving; switching it off mutes and saves at once.
  Toggle* sound = g.sim.Get<Toggle>("HUD/GamePlay/Sound");
  EXPECT_EQ(sound->IsOn(), g.handler().data.sound);
  // The saved setting may be on or off, so the toggle is first put on; the next line is then a
  // real change in either case.
  sound->SetIsOn(true);
  sound->SetIsOn(false);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0);
  EXPECT_FALSE(g.handler().data.sound);
  // Ends with the sound on, which also brings the static AudioListener volume back to 1.
  sound->SetIsOn(true);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 1);
  EXPECT_TRUE(g.handler().data.sound);
}

TEST(HudControllerTest, TheLastTenSecondsOfTheCountdownTick) {
  HudSim g;
  g.sim.GameSeconds(3);  // every entry of the sound table has its source
  ASSERT_EQ(g.Played("tick"), 0);
  const struct {
    const char* shown;
    int ticks;  // after it
  } steps[] = {{"01:10", 0}, {"00:11", 0}, {"00:10", 1}, {"00:09", 2}, {"00:01", 3}, {"00:00", 3}, {"Tim Up", 3}};
  // The ticks column is a running total. A text from 00:10 down to 00:01 adds one, while 00:11,
  // 00:00 and the closing words add none.
  for (const auto& step : steps) {
    g.hud().SetTimerText(step.shown);
    EXPECT_EQ(g.Played("tick"), step.ticks) << step.shown;
  }
}

TEST(HudControllerTest, KnobFollowsTheCamera) {
  HudSim g;
  // RotateKnob takes no argument: it reads the camera index from the game manager, so the index
  // has to be set first. Index 1 turns the knob to 90 degrees about z.
  g.gm().currentCamIndex = 1;
  g.hud().RotateKnob();
  EXPECT_NEAR(g.sim.Find("HUD/GamePlay/Knob")->GetTransform().EulerAngles().z, 90, 1e-3);
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

TEST(HudControllerTest, BriefingTakesTheMissionsStepAndTutorial) {
  HudSim g;
  Mission* mission = g.gm().TheMission();
  ASSERT_NE(mission, nullptr);
  // The mission's values are read when the briefing is confirmed, so they have to be in place
  // before that call.
  mission->incrimentAmmount = 7;
  mission->hasTutorial = true;
  mission->theTutorial = Ref<Node>(g.sim.Find("Cam2"));
  // Switched off first, so that finding it active later proves the confirmation turned it on.
  g.sim.Find("Cam2")->SetActive(false);
  g.hud().OnConfirmBreafing();
  EXPECT_FLOAT_EQ(g.hud().incrementAmount, 7);
  EXPECT_TRUE(g.Active("HUD/Tutorial"));
  EXPECT_TRUE(g.Active("Cam2"));
  g.hud().OnSprayButton();  // the first spray closes the tutorial overlay
  EXPECT_FALSE(g.Active("HUD/Tutorial"));
}

// The objectives reach the HUD through the level's seam: their screens, the bar's filling, rescues, going home.
TEST(HudControllerTest, TheObjectivesDriveTheirScreensTheBarAndTheRescueCount) {
  HudSim g;
  g.hud().OnConfirmBreafing();
  ObjectiveWorld& world = g.sim.engine().System<ObjectiveLinks>().World();
  const struct {
    HudScreen screen;
    const char* path;
  } screens[] = {{HudScreen::Tutorial, "HUD/Tutorial"},
                 {HudScreen::FireFight, "HUD/FireFight"},
                 {HudScreen::Progress, "HUD/ProgressPanel"},
                 {HudScreen::GamePlay, "HUD/GamePlay"}};
  for (const auto& row : screens) {
    // Each screen is hidden before it is shown, so the result does not depend on whether it was
    // open at the start.
    world.SetHudShown(row.screen, false);
    EXPECT_FALSE(g.Active(row.path)) << row.path;
    world.SetHudShown(row.screen, true);
    EXPECT_TRUE(g.Active(row.path)) << row.path;
  }

  g.hud().incrementAmount = 40;
  world.SetProgressFilling(true);
  g.sim.GameSeconds(1.05);
  EXPECT_FLOAT_EQ(g.bar().Value(), 40);
  world.SetProgressFilling(false);
  // Two more seconds would add 80 if filling went on, so a bar still at 40 shows that it stopped.
  g.sim.GameSeconds(2);
  EXPECT_FLOAT_EQ(g.bar().Value(), 40);

  world.AddPickUp();
  world.AddPickUp();
  EXPECT_EQ(g.hud().PickUpCount(), 2);

  EXPECT_FALSE(g.hud().Leaving());
  // The briefing's button has already clicked, so the count is compared with this starting figure
  // and not with zero.
  const int clicks = g.Played("button");
  world.GoHome();
  EXPECT_TRUE(g.hud().Leaving());
  EXPECT_EQ(g.Played("button"), clicks + 1);  // as the home button sounds
}

}  // namespace
}  // namespace sky::test
