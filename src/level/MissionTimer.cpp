/*
 * Runs a standalone countdown that starts at first activation and fails the level when it runs
 * out. Start and Advance each return a step, and Take turns it into HUD text or a call to
 * MissionFailed.
 */
#include "level/MissionTimer.h"

#include "core/ServiceSlot.h"
#include "level/GameManager.h"
#include "level/LevelHud.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"

namespace sky {

void MissionTimer::OnFirstActivated() {
  Take(clock_.Start(missionDuration, stopTimer, GetEngine().GetTime().GameTime()));
}

void MissionTimer::OnFrame() {
  // A clock that is not running is skipped, so Take sees no further steps from it.
  if (clock_.Running()) Take(clock_.Advance(GetEngine().GetTime().GameTime(), stopTimer));
}

void MissionTimer::Take(CountdownClock::Step step) {
  if (step.show)
    if (LevelHud* hud = ServiceSlot<LevelHud>::Get()) hud->SetTimerText(clock_.Text());
  if (step.timedOut) MissionFailed();
}

void MissionTimer::MissionFailed() {
  Log::Info("Time's ---UP----!");
  GameManager* gm = GameManager::instance.Get();
  if (!gm) {
    Log::Error("MissionTimer on {}: time is up but the level has no GameManager", GetNode().Path());
    return;
  }
  if (gm->LevelEnded()) return;  // the level already ended (completed, or crashed) and keeps its ending
  gm->LevelFailedSequence();  // the level had already ended
  // This follows the failure sequence so that the time-out scale replaces one set during that
  // call.
  GetEngine().GetTime().SetTimeScale(kTimeOutScale);
  if (LevelHud* hud = ServiceSlot<LevelHud>::Get()) hud->SetTimerText("Tim Up");
  Log::Info("Mission Failed!");
}

}  // namespace sky
