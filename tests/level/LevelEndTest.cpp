/*
 * Runs a small level built from a LevelSetup and checks how it starts, counts down and ends. Most
 * tests build a LevelSim, confirm the briefing to get from time scale 0.2 to 1, cause an event
 * through the game manager, the mission or the helicopter's body, and let virtual time pass. They
 * then read the outcome, the saved progress, the cash, the sounds played and the HUD nodes. Delays
 * are measured in game time, so they hold at whatever time scale an ending leaves behind. Where a
 * delay matters, the checks stand just before and just after it.
 */
#include <string>

#include <gtest/gtest.h>

#include "LevelSim.h"
#include "support/AdsStandIn.h"
#include "level/MissionTimer.h"
#include "platform/physics/RigidBody.h"
#include "platform/base/Log.h"

namespace sky::test {
namespace {

// Chapter and level indices count from zero, so chapter 1 and level 2 select Missions/C1/M2. The
// list of switched-off nodes holds both the neighbouring chapters and the neighbouring missions
// inside the chosen chapter, because the selection has to work at both depths.
TEST(LevelStart, OnlyTheSavedChapterAndMissionAreSwitchedOn) {
  LevelSetup setup;
  setup.selectedChapter = 1;
  setup.selectedLevel = 2;
  LevelSim s(setup);
  for (const char* off : {"Missions/C0", "Missions/C2", "Missions/C1/M0", "Missions/C1/M1", "Missions/C1/M3"})
    EXPECT_FALSE(s.Active(off)) << off;
  EXPECT_TRUE(s.Active("Missions/C1"));
  EXPECT_TRUE(s.Active("Missions/C1/M2"));
  EXPECT_EQ(s.gm().theLevel.Get(), s.sim.Find("Missions/C1/M2"));
  // the helicopter stands at the mission's start, the briefing is up at 0.2 with its fine physics step
  EXPECT_EQ(s.gm().playerHeli.Get(), s.sim.Find("Heli"));
  Vec3 at = s.sim.Find("Heli")->GetTransform().Position();
  // The mission's start lies at x 5, z 7. The height is left out of the check.
  EXPECT_NEAR(at.x, 5, 0.01);
  EXPECT_NEAR(at.z, 7, 0.01);
  EXPECT_FLOAT_EQ(s.TimeScale(), 0.2f);
  // The fine step is 0.02 * 0.2 * 0.2 = 0.0008. Confirming the briefing has to bring back both the
  // time scale and the normal 0.02 step.
  EXPECT_FLOAT_EQ(s.sim.time().FixedDeltaTime(), 0.0008f);
  EXPECT_TRUE(s.Active("HUD/Briefing"));
  EXPECT_FALSE(s.Active("HUD/GamePlay"));
  EXPECT_EQ(s.hud().brefingText, "Mission 2");
  EXPECT_TRUE(s.Active("Cam0"));
  EXPECT_FALSE(s.Active("Cam1"));
  s.Confirm();
  EXPECT_FLOAT_EQ(s.TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(s.sim.time().FixedDeltaTime(), 0.02f);
  EXPECT_TRUE(s.Active("HUD/GamePlay"));
}

// Each row spoils one index and leaves the other two at 0, so the error can be tied to that index
// by the word it contains. The values cover both ends: 4 and 9 lie past the end, -3 below zero.
// After the fallback, mission 0 of chapter 0 and the helicopter must be active.
TEST(LevelStart, SavedIndicesOutOfRangeFallBackWithAnError) {
  struct Row {
    const char* what;
    int heli, chapter, level;
  };
  for (Row r : {Row{"helicopter", 4, 0, 0}, Row{"chapter", 0, 9, 0}, Row{"level", 0, 0, -3}}) {
    SCOPED_TRACE(r.what);
    // Opened before the level is built, so it holds the messages of the first load as well as
    // those of the reload.
    LogCapture log;
    LevelSetup setup;
    setup.selectedHeli = r.heli;
    setup.selectedChapter = 0;
    setup.selectedLevel = 0;
    LevelSim s(setup);
    // The chapter and level in the setup stay valid. The bad indices go straight into the saved
    // data, and the scene is loaded again so that the level start reads them.
    s.data().selectedHeliIndex = r.heli;
    s.data().selectedChapterIndex = r.chapter;
    s.data().selectedLevelIndex = r.level;
    // reload the level with the bad selection
    s.sim.engine().UnloadScene(*s.sim.engine().FindScene("Envoirnment_b"));
    s.sim.Frames(1);
    s.sim.LoadJson(LevelJson(setup), "Envoirnment_b");
    s.sim.Frames(3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, r.what)) << r.what;
    EXPECT_TRUE(s.Active("Missions/C0/M0"));
    EXPECT_TRUE(s.Active("Heli"));
  }
}

// A first completion adds one star to those collected, and a repeat adds no such star: 0 stored
// and 2 collected give 3 the first time, while 1 stored and 1 collected give 2 on a repeat. The
// sum stops at three. With n = 5, finishing level 3 unlocks level 4 and already opens the next
// chapter; finishing level 4 points back to level 0.
TEST(LevelCompletion, Table) {
  struct Row {
    const char* what;
    int level;  // of chapter 0's five
    bool cleared;
    int stored, collected;  // stars stored before, and collected during the run
    int wantStars;
    int wantUnlockedLevel;
    bool wantNextChapter;
  };
  const int n = LevelSetup{}.levels;  // levels of chapter 0 in the default saved state
  const Row rows[] = {
      {"first completion, no star collected", 0, false, 0, 0, 1, 1, false},
      {"repeat adds the run's stars to the stored ones", 0, true, 1, 1, 2, 1, false},
      {"repeat never passes three", 0, true, 2, 3, 3, 1, false},
      {"second-to-last level opens the next chapter", n - 2, false, 0, 0, 1, n - 1, true},
      {"last level opens level 0 again and no chapter", n - 1, false, 0, 2, 3, 0, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    LevelSetup setup;
    setup.selectedLevel = r.level;
    setup.cleared = r.cleared;
    setup.storedStars = r.stored;
    LevelSim s(setup);
    s.Confirm();
    ASSERT_EQ(s.mission().gainedStars, r.stored);  // the mission starts from the stored count
    // Stars are collected one at a time, so the row with 2 stored and 3 collected reaches the
    // limit on the first call and must stay there for the other two.
    for (int i = 0; i < r.collected; ++i) s.mission().CollectStar(1);
    s.run().coinGaned = 30;  // a balloon's bonus

    // The helicopter already stands on the ground, so setting this flag is enough for the next
    // frame to complete the level.
    s.gm().wantedSpot = true;  // the helicopter stands on the pad
    s.sim.Frames(1);

    EXPECT_EQ(s.gm().GetOutcome(), GameManager::Outcome::Completed);
    EXPECT_EQ(s.saved(0, r.level).stars, r.wantStars);
    EXPECT_TRUE(s.saved(0, r.level).l_cleared);
    EXPECT_TRUE(s.saved(0, r.wantUnlockedLevel).l_unlocked);
    EXPECT_EQ(s.chapter(1).c_unlocked, r.wantNextChapter);
    // The chapter counts as cleared in the same row that opens the next one, the second-to-last
    // level, and not when the last level is finished.
    EXPECT_EQ(s.chapter(0).c_cleared, r.wantNextChapter);
    EXPECT_FALSE(s.chapter(2).c_unlocked);
    // rewards from the catalogue on the panel, the bonus credited at once, the level reward not yet
    EXPECT_EQ(s.gm().lvlRewardCash, s.CatalogueCash(0, r.level));
    EXPECT_EQ(s.hud().cashEarnedText, std::to_string(s.CatalogueCash(0, r.level)));
    // 4000 from the start plus the bonus of 30. The catalogue reward appears on the panel but is
    // not yet part of this sum.
    EXPECT_EQ(s.Cash(), 4030);
    EXPECT_EQ(s.Played("complete"), 1);
    EXPECT_TRUE(s.Active("HUD/GameOver/Completed"));
    s.sim.Frames(1);
    EXPECT_FLOAT_EQ(s.TimeScale(), 0.2f);
  }
}

// Completion needs ground contact and the landing spot together. The first second gives contact
// alone, so the level goes on. The flag then stays set through a second landing, where one star
// and one "complete" sound show that the completion did not run twice.
TEST(LevelCompletion, LandingOutsideTheZoneCompletesNothingAndInsideOnlyOnce) {
  LevelSim s;
  s.Confirm();
  HeliMainEngine& heli = *s.gm().PlayerEngine();
  s.sim.GameSeconds(1);  // standing on the ground, but not on the pad
  ASSERT_TRUE(heli.isGrounded);
  EXPECT_EQ(s.gm().GetOutcome(), GameManager::Outcome::Playing);
  s.gm().wantedSpot = true;
  s.sim.Frames(1);
  EXPECT_TRUE(s.gm().isCompleted);
  // lifted off and dropped back onto the pad
  heli.GetTransform().SetPosition(heli.GetTransform().Position() + Vec3(0, 8, 0));
  s.sim.Frames(2);
  EXPECT_FALSE(heli.isGrounded);
  s.sim.GameSeconds(3);
  EXPECT_TRUE(heli.isGrounded);
  EXPECT_FALSE(heli.hasCrashed);
  EXPECT_EQ(s.saved(0, 0).stars, 1);
  EXPECT_EQ(s.Played("complete"), 1);
}

// The competing endings are called back to back with no frame between them, so the first must lock
// the outcome at once.
TEST(LevelEnd, FirstEndingWins) {
  struct Row {
    const char* what;
    bool completeFirst;
  };
  for (Row r : {Row{"completed, then the crash's failure", true}, Row{"failed, then a final checkpoint", false}}) {
    SCOPED_TRACE(r.what);
    LevelSim s;
    s.Confirm();
    s.run().coinGaned = 30;
    if (r.completeFirst) {
      s.gm().LevelCompleteSequence();
      s.gm().LevelFailedSequence();
      s.gm().LevelCompleteSequence();
    } else {
      s.gm().LevelFailedSequence();
      s.gm().LevelCompleteSequence();
    }
    EXPECT_EQ(s.gm().GetOutcome(), r.completeFirst ? GameManager::Outcome::Completed : GameManager::Outcome::Failed);
    // Longer than the 1.5 s a failure screen takes to appear, so a failure wrongly scheduled after
    // the completion would show by now.
    s.sim.GameSeconds(3);
    if (r.completeFirst) {
      // no failure screen over the saved completion, the bonus credited once
      EXPECT_FALSE(s.Active("HUD/GameOver/Failed"));
      EXPECT_EQ(s.Cash(), 4030);
      EXPECT_EQ(s.saved(0, 0).stars, 1);
    } else {
      // nothing saved for a failed level
      EXPECT_TRUE(s.Active("HUD/GameOver/Failed"));
      EXPECT_FALSE(s.Active("HUD/GameOver/Completed"));
      EXPECT_EQ(s.Cash(), 4000);
      EXPECT_FALSE(s.saved(0, 0).l_cleared);
      EXPECT_FALSE(s.saved(0, 1).l_unlocked);
    }
  }
}

TEST(LevelFailure, CrashShowsTheFailureScreenAfterOneAndAHalfGameSeconds) {
  LevelSim s;
  s.Confirm();
  s.gm().LevelFailedSequence();  // what the flight model calls 3 s after a crash
  s.sim.Frames(1);
  EXPECT_FLOAT_EQ(s.TimeScale(), 0.5f);
  // One frame plus 1.45 s is still short of 1.5 s, and the next 0.1 s crosses it. Both waits are
  // game time, so at half speed they take twice as long in real time.
  s.sim.GameSeconds(1.45);
  EXPECT_FALSE(s.Active("HUD/GameOver"));
  s.sim.GameSeconds(0.1);
  EXPECT_TRUE(s.Active("HUD/GameOver/Failed"));
  EXPECT_FALSE(s.Active("HUD/GamePlay"));
  EXPECT_EQ(s.Played("fail"), 1);
}

TEST(LevelFailure, AHardLandingCrashesAndFailsTheLevelThroughTheFlightModel) {
  LevelSim s;
  s.Confirm();
  HeliMainEngine& heli = *s.gm().PlayerEngine();
  // 10 m up, thrown at the ground at 30 m/s
  heli.GetTransform().SetPosition(heli.GetTransform().Position() + Vec3(0, 10, 0));
  s.sim.Frames(1);
  // The speed is set again each frame so that neither lift nor drag can soften the impact. At 30
  // m/s the 10 m take about a third of a second, so 120 frames are an ample limit that still ends
  // the loop if no crash comes.
  for (int i = 0; i < 120 && !heli.hasCrashed; ++i) {
    heli.Body()->SetVelocity(Vec3(0, -30, 0));
    s.sim.Frames(1);
  }
  ASSERT_TRUE(heli.hasCrashed);
  // the flight model waits 3 s, then the level controller's failure: grey, half speed, the screen 1.5 s later
  s.sim.GameSeconds(2.9);
  EXPECT_EQ(s.gm().GetOutcome(), GameManager::Outcome::Playing);
  s.sim.GameSeconds(0.2);
  EXPECT_EQ(s.gm().GetOutcome(), GameManager::Outcome::Failed);
  s.sim.GameSeconds(1.6);
  EXPECT_TRUE(s.Active("HUD/GameOver/Failed"));
  EXPECT_FALSE(s.saved(0, 0).l_cleared);
}

// Between the crash and its failure (3 s), no way of completing counts: the wreck on the landing spot, the last
// checkpoint or a full progress bar (both call LevelCompleteSequence).
TEST(LevelFailure, NothingCompletesTheLevelBetweenTheCrashAndItsFailure) {
  for (bool onTheSpot : {true, false}) {
    SCOPED_TRACE(onTheSpot ? "wreck on the landing spot" : "final checkpoint");
    LevelSim s;
    s.Confirm();
    HeliMainEngine& heli = *s.gm().PlayerEngine();
    heli.GetTransform().SetPosition(heli.GetTransform().Position() + Vec3(0, 10, 0));
    s.sim.Frames(2);
    ASSERT_FALSE(heli.isGrounded);
    // Set only once the helicopter has left the ground; on the ground it would complete the level
    // in the next frame, before any crash.
    s.gm().wantedSpot = onTheSpot;  // over the pad, falling onto it
    for (int i = 0; i < 120 && !heli.hasCrashed; ++i) {
      heli.Body()->SetVelocity(Vec3(0, -30, 0));
      s.sim.Frames(1);
    }
    ASSERT_TRUE(heli.hasCrashed);
    EXPECT_EQ(s.gm().GetOutcome(), GameManager::Outcome::Playing) << "not completed on the way down";
    s.sim.GameSeconds(1);
    ASSERT_TRUE(heli.isGrounded);
    // Comes 1 s after the crash, inside the 3 s wait, and must be refused. In the other row the
    // wreck lying on the spot is the attempt. The waits add up to 1, 2 and then 3.1 s, so the
    // failure falls in the last one.
    if (!onTheSpot) s.gm().LevelCompleteSequence();
    s.sim.GameSeconds(1);
    EXPECT_EQ(s.gm().GetOutcome(), GameManager::Outcome::Playing);
    EXPECT_FALSE(s.gm().isCompleted);
    s.sim.GameSeconds(1.1);
    EXPECT_EQ(s.gm().GetOutcome(), GameManager::Outcome::Failed);
    s.sim.GameSeconds(1.6);
    EXPECT_TRUE(s.Active("HUD/GameOver/Failed"));
    EXPECT_FALSE(s.Active("HUD/GameOver/Completed"));
    EXPECT_EQ(s.hud().failureText, GameManager::kCrashedText);
    EXPECT_FALSE(s.saved(0, 0).l_cleared);
    EXPECT_EQ(s.Played("complete"), 0);
    EXPECT_EQ(s.Cash(), 4000);
  }
}

// The display changes on whole seconds: 3 at the start, 2 and 1 after one second each, and the
// third second ends the level. The failure screen follows 1.5 s later in game time, although the
// level now runs at 0.2.
TEST(LevelFailure, TimeOutShowsEachSecondThenFailsAtTheFineStep) {
  LevelSetup setup;
  setup.duration = 3;
  LevelSim s(setup);
  EXPECT_TRUE(s.Active("HUD/Timer"));
  s.Confirm();
  std::vector<std::string> shown{s.hud().timerText};
  for (int i = 0; i < 2; ++i) {
    s.sim.GameSeconds(1);
    shown.push_back(s.hud().timerText);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"00:03", "00:02", "00:01"}));
  EXPECT_EQ(s.gm().GetOutcome(), GameManager::Outcome::Playing);
  s.sim.GameSeconds(1);
  EXPECT_EQ(s.gm().GetOutcome(), GameManager::Outcome::Failed);
  EXPECT_EQ(s.hud().timerText, "Tim Up");
  s.sim.Frames(1);
  // the time-out leaves the level at 0.2 with the briefing's physics step
  EXPECT_FLOAT_EQ(s.TimeScale(), 0.2f);
  EXPECT_FLOAT_EQ(s.sim.time().FixedDeltaTime(), 0.0008f);
  s.sim.GameSeconds(1.4);
  EXPECT_FALSE(s.Active("HUD/GameOver"));
  s.sim.GameSeconds(0.15);
  EXPECT_TRUE(s.Active("HUD/GameOver/Failed"));
  EXPECT_EQ(s.hud().failureText, GameManager::kTimeUpText);
}

TEST(Countdown, FollowsGameTimeAndPauses) {
  LevelSetup setup;
  setup.duration = 10;
  LevelSim s(setup);
  // in the briefing at 0.2 a game second takes five real ones
  s.sim.Frames(240);
  EXPECT_EQ(s.hud().timerText, "00:10");
  s.sim.Frames(60);
  EXPECT_EQ(s.hud().timerText, "00:09");
  s.Confirm();
  s.sim.GameSeconds(0.5);
  s.mission().StopMissionTimer();
  // The pause begins halfway through a second. That second runs out during the pause, but it is
  // not taken off the display until the frame after resuming, which leaves 8 s to run.
  s.sim.GameSeconds(20);  // a long pause: the running second still ends, nothing else
  EXPECT_EQ(s.hud().timerText, "00:09");
  s.mission().ResumeMissionTimer();
  s.sim.Frames(1);
  EXPECT_EQ(s.hud().timerText, "00:08");
  EXPECT_EQ(s.gm().GetOutcome(), GameManager::Outcome::Playing);
  s.sim.GameSeconds(8.05);
  EXPECT_EQ(s.gm().GetOutcome(), GameManager::Outcome::Failed);
}

// The pause begins at 1.5 s of 2, so the last second runs out while paused. After resuming, the
// countdown is over and the level is still being played, even 3 s later.
TEST(Countdown, ReachingZeroWhilePausedEndsWithoutFailing) {
  LevelSetup setup;
  setup.duration = 2;
  LevelSim s(setup);
  s.Confirm();
  s.sim.GameSeconds(1.5);
  s.mission().StopMissionTimer();
  s.sim.GameSeconds(3);
  s.mission().ResumeMissionTimer();
  s.sim.GameSeconds(3);
  EXPECT_EQ(s.gm().GetOutcome(), GameManager::Outcome::Playing);
  EXPECT_FALSE(s.mission().Countdown().Running());
}

TEST(Countdown, CompletionStopsIt) {
  LevelSetup setup;
  setup.duration = 3;
  LevelSim s(setup);
  s.Confirm();
  s.sim.GameSeconds(1);
  s.gm().LevelCompleteSequence();
  // Far beyond the 2 s that were left, so a countdown still running would have reached its
  // time-out text.
  s.sim.GameSeconds(10);
  EXPECT_EQ(s.gm().GetOutcome(), GameManager::Outcome::Completed);
  EXPECT_NE(s.hud().timerText, "Tim Up");
  EXPECT_FALSE(s.Active("HUD/GameOver/Failed"));
}

// The restart comes at 2.5 s of 5. An old countdown left running would fail the level 2.5 s later;
// the level must instead last past 4.9 s and fail by 5.1 s, counted from the restart.
TEST(Countdown, StartingTheMissionAgainRestartsTheOneCountdown) {
  LevelSetup setup;
  setup.duration = 5;
  LevelSim s(setup);
  s.Confirm();
  s.sim.GameSeconds(2.5);
  s.mission().OnCutsceneFinished();  // the cutscene's end starts the mission again
  EXPECT_EQ(s.hud().timerText, "00:05");
  s.Confirm();
  s.sim.GameSeconds(4.9);
  EXPECT_EQ(s.gm().GetOutcome(), GameManager::Outcome::Playing);  // no second, older countdown
  s.sim.GameSeconds(0.2);
  EXPECT_EQ(s.gm().GetOutcome(), GameManager::Outcome::Failed);
}

TEST(Mission, CutsceneEndStartsTheMissionAgain) {
  LevelSetup setup;
  setup.cutscene = true;
  setup.duration = 5;
  LevelSim s(setup);
  s.Confirm();
  s.sim.GameSeconds(2.5);
  LogCapture log;
  auto* director = s.sim.Get<TimelineDirector>("Cutscene/Director");
  // The event is raised by hand with the director as its argument, so the test needs no timeline
  // to play through.
  director->stopped.Invoke(*director);  // the opening cutscene ends
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Cutscene has finished!"));
  EXPECT_FALSE(s.Active("Cutscene"));
  EXPECT_TRUE(s.Active("HUD/Briefing"));  // the briefing again, at the briefing's time scale
  EXPECT_EQ(s.hud().timerText, "00:05");
  s.sim.Frames(1);
  EXPECT_FLOAT_EQ(s.TimeScale(), 0.2f);
}

TEST(Mission, AnAirborneStartSwitchesTheEngineOn) {
  for (bool airborne : {false, true}) {
    LevelSetup setup;
    setup.airborne = airborne;
    LevelSim s(setup);
    // Read while the briefing is still up, so the engine state comes from the mission's start and
    // not from any input.
    EXPECT_EQ(s.gm().PlayerEngine()->isEngine, airborne);
  }
}

TEST(Mission, CollectStarNeverPassesThree) {
  struct Row {
    int before, star, after;
  };
  // The last row adds two stars to two: the sum is cut to three, not refused.
  for (Row r : {Row{0, 1, 1}, Row{2, 1, 3}, Row{3, 1, 3}, Row{2, 2, 3}}) {
    LevelSim s;
    s.mission().gainedStars = r.before;
    s.mission().CollectStar(r.star);
    EXPECT_EQ(s.mission().gainedStars, r.after) << r.before << " + " << r.star;
  }
}

// The mission compares the HUD's pick-up count with its own objectiveCount while it runs. With 1
// of 2 the trigger stays off over several frames, and with 2 it is switched on in the next one.
TEST(Mission, RescueGateOpensWithTheLastCivilian) {
  LevelSim s;
  s.Confirm();
  Node& trigger = s.sim.engine().CreateNode("CompleteTrigger", nullptr, s.sim.engine().FindScene("Envoirnment_b"));
  trigger.SetActive(false);
  s.mission().isRescue = true;
  s.mission().objectiveCount = 2;
  s.mission().completeTrigger = &trigger;
  s.hud().pickUpCount = 1;
  s.sim.Frames(3);
  EXPECT_FALSE(trigger.ActiveSelf());
  s.hud().pickUpCount = 2;
  s.sim.Frames(1);
  EXPECT_TRUE(trigger.ActiveSelf());
}

// This timer is a component of its own on a separate node, apart from the mission's countdown. It
// fails the level through the same game manager and also drops the time scale to 0.2.
TEST(MissionTimer, RunsOutAndFailsTheLevelKeepingThePhysicsStep) {
  LevelSim s;
  s.Confirm();
  LogCapture log;
  Node& holder = s.sim.engine().CreateNode("Timer", nullptr, s.sim.engine().FindScene("Envoirnment_b"));
  auto* timer = holder.Add<MissionTimer>();
  timer->missionDuration = 2;
  s.sim.Frames(1);  // first activated: the countdown starts
  EXPECT_EQ(s.hud().timerText, "00:02");
  s.sim.GameSeconds(2.05);
  EXPECT_EQ(s.gm().GetOutcome(), GameManager::Outcome::Failed);
  EXPECT_EQ(s.hud().timerText, "Tim Up");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Time's ---UP----!"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Mission Failed!"));
  s.sim.Frames(1);
  EXPECT_FLOAT_EQ(s.TimeScale(), 0.2f);
  EXPECT_FLOAT_EQ(s.sim.time().FixedDeltaTime(), 0.02f);  // unlike the mission's, this time-out keeps the step
}

// AdsStandIn records the request, so the test can check the reward type and that exactly one video
// was asked for.
TEST(GameManagerAds, DoubleCashAsksForARewardedVideoOfTypeCashX2) {
  LevelSim s;
  s.gm().ShowRewardedCashX2();
  auto* ads = s.sim.Get<AdsStandIn>("Ads");
  EXPECT_EQ(ads->rewardType, RewardType::cashX2);
  EXPECT_EQ(ads->rewardedShown, 1);
}

TEST(GameManagerCameras, ThreePressesReturnToTheFirstRig) {
  LevelSim s;
  const char* rigs[] = {"Cam0", "Cam1", "Cam2"};
  for (int press = 1; press <= 3; ++press) {
    s.gm().SwitchCamera();
    // Presses 1, 2 and 3 give rigs 1, 2 and 0. After each press the other two rigs must be off, so
    // that one camera is active at a time.
    int want = press % 3;
    EXPECT_EQ(s.gm().currentCamIndex, want);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.Active(rigs[i]), i == want) << "press " << press;
  }
}

}  // namespace
}  // namespace sky::test
