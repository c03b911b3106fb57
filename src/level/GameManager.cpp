/*
 * Runs one level from helicopter selection to its end. First activation reads the saved selection,
 * switches on one helicopter and connects cameras, rope and HUD to it; each frame then moves the
 * clouds, places the cameras when needed and tests for a landing. Completion and failure share
 * outcome_, so whichever comes first decides the level and the other is ignored. Saved progress
 * and the HUD are reached through service slots and may be missing, so each use checks for null.
 */
#include "level/GameManager.h"

#include "ads/AdvertisingFacade.h"
#include "core/ServiceSlot.h"
#include "core/SoundManager.h"
#include "heli/LevelEventsLink.h"
#include "level/CameraTargets.h"
#include "level/FindInterface.h"
#include "level/GrayScreen.h"
#include "level/LevelHelicopter.h"
#include "level/LevelHud.h"
#include "level/Mission.h"
#include "level/ProgressStore.h"
#include "level/RopeEnds.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"

namespace sky {
namespace {
constexpr float kBasePhysicsStep = 0.02f;  // seconds at time scale 1
}

void GameManager::OnWake() {
  // A duplicate removes itself before it registers, so the instance and the level events stay with
  // the first controller.
  if (GameManager* live = instance.Get(); live && live != this) {
    Destroy(GetNode());
    return;
  }
  GetEngine().SetInstance(instance, this);
  GetEngine().System<LevelEventsLink>().Set(*this, *this);
}

void GameManager::OnDisabled() { GetEngine().System<LevelEventsLink>().Clear(*this); }

// Looks the flight model up again on every call, so the result is null as soon as the node is gone
// or has no live component of that kind.
LevelHelicopter* GameManager::PlayerHeli() const { return FindInterface<LevelHelicopter>(playerHeli.Get()); }

HeliMainEngine* GameManager::PlayerEngine() const {
  Node* heli = playerHeli.Get();
  return heli ? heli->Get<HeliMainEngine>() : nullptr;
}

Mission* GameManager::TheMission() const {
  Node* n = theLevel.Get();
  return n ? n->Get<Mission>() : nullptr;
}

void GameManager::OnFirstActivated() {
  // Exactly the first camera is left on, matching the index 0 set below; SwitchCamera relies on
  // that pairing.
  for (size_t i = 0; i < cams.size(); ++i)
    if (Node* cam = cams[i].Get()) cam->SetActive(i == 0);
  currentCamIndex = 0;

  Time& time = GetEngine().GetTime();
  time.SetTimeScale(1);
  time.SetFixedDeltaTime(kBasePhysicsStep * time.TimeScale());

  if (ProgressStore* progress = ServiceSlot<ProgressStore>::Get()) {
    selectedChapter = progress->SelectedChapterIndex();
    selectedLevel = progress->SelectedLevelIndex();
    selectedHeli = progress->SelectedHeliIndex();
  } else {
    Log::Error("GameManager on {}: no saved progress to read the selection from; flying the first level",
               GetNode().Path());
  }
  PlaceHelicopter();
}

void GameManager::PlaceHelicopter() {
  const int count = static_cast<int>(_Helicopters.size());
  if (selectedHeli < 0 || selectedHeli >= count) {
    Log::Error("GameManager on {}: saved helicopter index {} is outside the {} helicopters of the level; using 0",
               GetNode().Path(), selectedHeli, count);
    selectedHeli = 0;
  }
  // All helicopters go off before the chosen one goes on, so the tag search below does not meet
  // another one from this list.
  for (auto& h : _Helicopters)
    if (Node* n = h.Get()) n->SetActive(false);
  if (count > 0)
    if (Node* chosen = _Helicopters[static_cast<size_t>(selectedHeli)].Get()) chosen->SetActive(true);

  Node* heli = GetEngine().FindWithTag("Player");
  playerHeli = heli;
  // Tests for the flight model, not just the node; past this point PlayerHeli() can be used
  // without a null check.
  if (!PlayerHeli()) {
    Log::Error("GameManager on {}: no active \"Player\"-tagged helicopter with a flight model in the level",
               GetNode().Path());
    return;
  }

  if (auto* targets = FindInterface<CameraTargets>(mainCam.Get())) {
    targets->SetLookAt(heli);
    targets->SetFollow(heli);
  }
  if (cams.size() > 1)
    if (auto* targets = FindInterfaceInChildren<CameraTargets>(cams[1].Get())) {
      targets->SetLookAt(heli);
      targets->SetFollow(heli);
    }
  // The third camera only looks at the helicopter; it gets no follow target and so keeps its own
  // position rule.
  if (cams.size() > 2)
    if (auto* targets = FindInterfaceInChildren<CameraTargets>(cams[2].Get())) targets->SetLookAt(heli);

  LevelHelicopter* flight = PlayerHeli();
  if (auto* rope = FindInterface<RopeEnds>(line.Get())) rope->SetEnds(flight->RopeTop(), flight->RopeHook());
  if (LevelHud* hud = ServiceSlot<LevelHud>::Get()) hud->TakeCargoOf(*heli);
}

void GameManager::OnFrame() {
  PlaceCamerasAtStart();
  if (Node* heli = playerHeli.Get())
    if (Node* clouds = cloudFade.Get()) clouds->GetTransform().SetPosition(heli->GetTransform().Position() + offset);
  CheckComplete();
}

void GameManager::PlaceCamerasAtStart() {
  Node* heli = playerHeli.Get();
  const bool heliLive = heli && heli->ActiveInHierarchy();
  Node* level = theLevel.Get();
  // Places the view when the helicopter becomes active and again when the level object changes. A
  // helicopter switched off and on gets the starting view again, while one that stays active in
  // the same level does not.
  if (heliLive && (!heliWasLive_ || level != camerasPlacedFor_.Get())) {
    camerasPlacedFor_ = level;
    if (auto* targets = FindInterface<CameraTargets>(mainCam.Get())) targets->PlaceAtStart();
  }
  heliWasLive_ = heliLive;
}

// Grounded means the height ray is under 5 m: a helicopter dropping onto the pad is "grounded" a moment before
// it hits, so the landing counts once a touchdown from there cannot crash, and never after a crash (the failure
// comes at the end of the crash sequence, while the wreck may lie on the pad).
void GameManager::CheckComplete() {
  LevelHelicopter* heli = PlayerHeli();
  if (heli && heli->IsGrounded() && wantedSpot && !isCompleted && !heli->HasCrashed() && !heli->TouchdownMayCrash()) {
    LevelCompleteSequence();
    // Set even if the sequence refused the completion, so a helicopter resting on the pad does not
    // ask again every frame.
    isCompleted = true;
  }
}

void GameManager::LevelCompleteSequence() {
  if (LevelEnded()) {
    Log::Info("GameManager: level already {}, completion ignored",
              outcome_ == Outcome::Completed ? "completed" : "failed");
    return;
  }
  // The last ring or a full progress bar reached by the wreck on its way down is no completion either.
  if (LevelHelicopter* heli = PlayerHeli(); heli && heli->HasCrashed()) {
    Log::Info("GameManager: the helicopter has crashed, completion ignored");
    return;
  }
  // Recorded before anything else is called, so a failure or second completion raised during the
  // steps below finds the level already ended.
  outcome_ = Outcome::Completed;
  Mission* mission = TheMission();
  if (mission) mission->StopCountdown();

  if (SoundManager* sound = SoundManager::instance.Get()) sound->Play("complete");

  ProgressStore* progress = ServiceSlot<ProgressStore>::Get();
  LevelHud* hud = ServiceSlot<LevelHud>::Get();
  if (progress) {
    // The amounts are kept in fields because the HUD's exit sequence reads them later, when the
    // player presses Continue.
    LevelReward reward = progress->RewardOf(selectedChapter, selectedLevel);
    lvlRewardCash = reward.cash;
    lvlRewardCoins = reward.coins;
  }
  if (hud) hud->ShowEarnedRewards(lvlRewardCash, lvlRewardCoins);
  if (progress) progress->CreditRunBonus();
  // Shown before the completion is stored. The star reveal still reads the new stars, because it
  // waits before asking the store.
  if (hud) hud->LevelCompleteUI();

  if (progress) {
    // A level without a mission is stored with 0 stars.
    int gained = mission ? mission->gainedStars : 0;
    LevelProgress::Completion done = progress->CompleteLevel(selectedChapter, selectedLevel, gained);
    if (!done.applied)
      Log::Error("GameManager: completion of chapter {} level {} not saved: {}", selectedChapter, selectedLevel,
                 done.error);
    else if (mission)
      mission->gainedStars = done.gainedStars;
  } else {
    Log::Error("GameManager: no saved progress, the completion of chapter {} level {} is not stored",
               selectedChapter, selectedLevel);
  }

  GetEngine().GetTime().SetTimeScale(kCompletedTimeScale);
}

void GameManager::LevelFailedSequence() {
  if (LevelEnded()) {
    Log::Info("GameManager: level already {}, failure ignored",
              outcome_ == Outcome::Completed ? "completed" : "failed");
    return;
  }
  // Set before the delayed sequence starts, so reaching the pad while the failure screen is
  // pending no longer completes the level.
  outcome_ = Outcome::Failed;
  StartSequence(FailureSequence());
}

const char* GameManager::FailureText() const {
  const HeliMainEngine* heli = PlayerEngine();
  // Ditching is tested first, so a helicopter that has both ditched and crashed gets the ditching
  // text.
  if (heli && heli->Ditched()) return kDitchedText;
  if (heli && heli->hasCrashed) return kCrashedText;
  return kTimeUpText;  // the countdowns are the other way a level fails
}

Sequence GameManager::FailureSequence() {
  if (auto* grey = FindInterface<GrayScreen>(radialBlur.Get())) grey->SetGrayAmount(1);
  GetEngine().GetTime().SetTimeScale(kFailedTimeScale);
  // The wait counts game time at the slowed scale set above, so it lasts longer in real time if
  // that scale is below 1.
  co_await Seconds(kFailedScreenDelay);
  if (LevelHud* hud = ServiceSlot<LevelHud>::Get()) {
    // The cause is read after the wait, and the text is set before the panel appears so the panel
    // never opens with an old line.
    hud->SetFailureText(FailureText());
    hud->LevelFailedUI();
  }
}

void GameManager::SwitchCamera() {
  if (cams.empty()) return;
  const int count = static_cast<int>(cams.size());
  // An index outside the list restarts from camera 0 before it is used to switch anything off.
  if (currentCamIndex < 0 || currentCamIndex >= count) currentCamIndex = 0;
  if (Node* cam = cams[static_cast<size_t>(currentCamIndex)].Get()) cam->SetActive(false);
  // Wraps at the end: with three cameras the order is 0, 1, 2, 0.
  currentCamIndex = (currentCamIndex + 1) % count;
  if (Node* cam = cams[static_cast<size_t>(currentCamIndex)].Get()) cam->SetActive(true);
  // Called after the index has changed, because RotateKnob reads currentCamIndex to choose its
  // angle.
  if (LevelHud* hud = ServiceSlot<LevelHud>::Get()) hud->RotateKnob();
}

void GameManager::ShowRewardedCashX2() {
  AdvertisingFacade* ads = ServiceSlot<AdvertisingFacade>::Get();
  if (!ads) {
    Log::Warn("GameManager: no advertising facade, the double-cash video is not shown");
    return;
  }
  // The reward type is set before the video is requested, so the facade knows what this one pays
  // for. No cash changes here.
  ads->SetRewardType(RewardType::cashX2);
  ads->ShowRewardedAd();
}

}  // namespace sky
