/*
 * Runs one mission from its setup to its time-out. First activation prepares the objects and
 * stars; MissionStart places the helicopter, slows time and starts the clock, and OnFrame advances
 * that clock. Both hand the resulting step to Take, which updates the HUD and turns a time-out
 * into MissionFailed. GameManager must have its playerHeli before MissionStart, or the briefing
 * opens with no helicopter placed.
 */
#include "level/Mission.h"

#include <algorithm>

#include "core/ServiceSlot.h"
#include "level/GameManager.h"
#include "level/LevelHud.h"
#include "level/ProgressStore.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"

namespace sky {

void Mission::OnFirstActivated() {
  if (TimelineDirector* director = _director.Get())
    cutsceneStopped_ = director->stopped.Subscribe([this](TimelineDirector&) { OnCutsceneFinished(); });
  // Switching off comes first, so a node in both lists ends up active.
  for (auto& n : thingsToDissable)
    if (Node* node = n.Get()) node->SetActive(false);
  for (auto& n : thingsToEnable)
    if (Node* node = n.Get()) node->SetActive(true);
  GameManager* gm = GameManager::instance.Get();
  // Without a progress store or a GameManager, gainedStars keeps the value it already had.
  if (ProgressStore* progress = ServiceSlot<ProgressStore>::Get(); progress && gm)
    gainedStars = std::clamp(progress->StoredStars(gm->selectedChapter, gm->selectedLevel), 0, kMaxStars);
}

void Mission::MissionStart() {
  GameManager* gm = GameManager::instance.Get();
  Node* heli = gm ? gm->playerHeli.Get() : nullptr;
  if (heli) {
    heli->SetActive(true);
    if (Node* start = startPosition.Get()) {
      heli->GetTransform().SetPosition(start->GetTransform().Position());
      heli->GetTransform().SetRotation(start->GetTransform().Rotation());
    }
  } else {
    Log::Error("Mission on {}: the level has no player helicopter to place", GetNode().Path());
  }

  Time& time = GetEngine().GetTime();
  time.SetTimeScale(kBriefingTimeScale);
  time.SetFixedDeltaTime(kBriefingPhysicsStep);

  LevelHud* hud = ServiceSlot<LevelHud>::Get();
  if (hud) hud->ShowBriefing(breafingText);
  if (hasATimer) {
    if (hud) hud->ShowTimer();
    // A second start (after the cutscene) restarts the one countdown rather than running two.
    Take(clock_.Start(missionDuration, stopTimer, time.GameTime()));
  }
  if (startAirborn && hud) hud->SwitchEngineOn();
}

void Mission::OnFrame() {
  if (clock_.Running()) Take(clock_.Advance(GetEngine().GetTime().GameTime(), stopTimer));
  if (isRescue) {
    LevelHud* hud = ServiceSlot<LevelHud>::Get();
    // The count is polled each frame, and the ActiveSelf test avoids switching on an open trigger
    // again. Nothing here closes it.
    if (hud && hud->PickUpCount() >= objectiveCount)
      if (Node* trigger = completeTrigger.Get(); trigger && !trigger->ActiveSelf()) trigger->SetActive(true);
  }
}

void Mission::OnDisabled() {
  clock_.Cancel();
  cutsceneStopped_.Reset();
}

void Mission::Take(CountdownClock::Step step) {
  if (step.show)
    if (LevelHud* hud = ServiceSlot<LevelHud>::Get()) hud->SetTimerText(clock_.Text());
  if (step.timedOut) MissionFailed();
}

void Mission::CollectStar(int star) {
  // Two stars plus a pickup worth 2 is clamped from 4 to 3; once at 3, further calls change
  // nothing.
  if (gainedStars <= kMaxStars - 1) gainedStars = std::clamp(gainedStars + star, 0, kMaxStars);
}

void Mission::MissionFailed() {
  GameManager* gm = GameManager::instance.Get();
  if (!gm) {
    Log::Error("Mission on {}: time is up but the level has no GameManager", GetNode().Path());
    return;
  }
  if (gm->LevelEnded()) return;  // the level already ended (completed, or crashed) and keeps its ending
  gm->LevelFailedSequence();
  // Set after the failure sequence returns, so these values replace any time scale it has set by
  // then.
  Time& time = GetEngine().GetTime();
  time.SetTimeScale(kBriefingTimeScale);
  time.SetFixedDeltaTime(kBriefingPhysicsStep);
  if (LevelHud* hud = ServiceSlot<LevelHud>::Get()) hud->SetTimerText("Tim Up");
}

void Mission::OnCutsceneFinished() {
  // Hiding the parent takes the director and everything else under that parent out of the scene
  // before the mission starts again.
  if (TimelineDirector* director = _director.Get())
    if (Node* parent = director->GetNode().Parent()) parent->SetActive(false);
  Log::Info("Cutscene has finished!");
  GameManager* gm = GameManager::instance.Get();
  if (Node* heli = gm ? gm->playerHeli.Get() : nullptr) heli->SetActive(true);
  MissionStart();
}

}  // namespace sky
