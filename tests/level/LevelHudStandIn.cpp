/*
 * Serves the level's HUD calls by showing and hiding panels, copying texts to labels and setting
 * the engine's time scale and fixed step. Briefing and pause hide the play panel, and confirming
 * or resuming brings it back at normal time. The three exit buttons share one path: a single
 * latched request, a delay, a scene load, then an ad. The helicopter, the reward and the ads are
 * reached through instances and service slots looked up at each use, mostly with null checks.
 */
#include "LevelHudStandIn.h"

#include "ads/AdvertisingFacade.h"
#include "core/CustomSceneManager.h"
#include "core/DataHandler.h"
#include "core/ServiceSlot.h"
#include "core/SoundManager.h"
#include "hud/HudWidgets.h"
#include "level/GameManager.h"
#include "level/LevelHelicopter.h"
#include "level/ProgressStore.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"

namespace sky {
using hud::PlaySound;
using hud::Show;
using hud::ShowChild;

void LevelHudStandIn::OnEnabled() { ServiceSlot<LevelHud>::Set(*this, *this); }
void LevelHudStandIn::OnDisabled() { ServiceSlot<LevelHud>::Clear(*this); }

void LevelHudStandIn::SetTime(float scale, float step) {
  Time& time = GetEngine().GetTime();
  time.SetTimeScale(scale);
  time.SetFixedDeltaTime(step);
}

void LevelHudStandIn::OnFirstActivated() {
  Show(gamePlay_UI, true);
  Show(gameOver_UI, false);
  // The step shrinks with the square of the scale: a scale of 0.2 would give 0.02 * 0.2 * 0.2 =
  // 0.0008 s.
  SetTime(kFirstTimeScale, 0.02f * kFirstTimeScale * kFirstTimeScale);
}

void LevelHudStandIn::ShowBriefing(const std::string& text) {
  Show(gamePlay_UI, false);
  Show(Breafing_UI, true);
  brefingText = text;
  hud::SetText(brefingLabel, text);
}

void LevelHudStandIn::SetTimerText(const std::string& text) {
  timerText = text;
  hud::SetText(timerLabel, text);
}

void LevelHudStandIn::ShowTimer() { Show(timer_UI, true); }

void LevelHudStandIn::SwitchEngineOn() {
  // The engine toggle's handler: the helicopter's engine on.
  GameManager* gm = GameManager::instance.Get();
  if (LevelHelicopter* heli = gm ? gm->PlayerHeli() : nullptr) heli->SwitchEngine(true);
  // Set even when no helicopter was found, so the next OnEngineButton that finds one switches its
  // engine off.
  engineOn_ = true;
}

// Toggles from engineOn_, not from the helicopter's own state; without a helicopter the flag stays
// as it was.
void LevelHudStandIn::OnEngineButton() {
  GameManager* gm = GameManager::instance.Get();
  LevelHelicopter* heli = gm ? gm->PlayerHeli() : nullptr;
  if (!heli) return;
  engineOn_ = !engineOn_;
  heli->SwitchEngine(engineOn_);
}

void LevelHudStandIn::ShowEarnedRewards(int cash, int coins) {
  cashEarnedText = std::to_string(cash);
  coinEarnedText = std::to_string(coins);
  hud::SetText(cashEarnedLabel, cashEarnedText);
  hud::SetText(coinEarnedLabel, coinEarnedText);
}

void LevelHudStandIn::LevelCompleteUI() {
  Show(gamePlay_UI, false);
  Show(gameOver_UI, true);
  // Child 1 of gameOver_UI is the completed panel and child 0 the failed one, so the order of the
  // children matters.
  ShowChild(gameOver_UI, 1, true);
}

void LevelHudStandIn::LevelFailedUI() {
  PlaySound("fail");
  Show(gamePlay_UI, false);
  Show(gameOver_UI, true);
  ShowChild(gameOver_UI, 1, false);
  ShowChild(gameOver_UI, 0, true);
}

void LevelHudStandIn::OnConfirmBreafing() {
  PlaySound("button");
  SetTime(1, 0.02f);
  Show(gamePlay_UI, true);
  Show(Breafing_UI, false);
}

void LevelHudStandIn::OnPauseButton() {
  Show(gamePlay_UI, false);
  // Scale and step both stay 0 until OnResumeGame or StartExit restores 1 and 0.02.
  SetTime(0, 0);
}

void LevelHudStandIn::OnResumeGame() {
  PlaySound("button");
  SetTime(1, 0.02f);
  Show(gamePlay_UI, true);
}

void LevelHudStandIn::OnContinueButton() { StartExit(Exit::Continue); }
void LevelHudStandIn::RestartMission() { StartExit(Exit::Restart); }
void LevelHudStandIn::OnHomeButton() { StartExit(Exit::Home); }

void LevelHudStandIn::StartExit(Exit exit) {
  // A second press while the first exit waits would credit the reward twice.
  if (leaving_) return;
  leaving_ = true;
  // An exit may begin while paused, so normal time returns before ExitSequence starts its wait.
  SetTime(1, 0.02f);
  PlaySound("button");
  StartSequence(ExitSequence(exit));
}

Sequence LevelHudStandIn::ExitSequence(Exit exit) {
  co_await Seconds(kExitDelay);
  CustomSceneManager* scenes = CustomSceneManager::instance.Get();
  if (!scenes) {
    Log::Error("LevelHudStandIn on {}: no scene manager to leave the level with", GetNode().Path());
    co_return;
  }
  switch (exit) {
    case Exit::Continue: {
      scenes->LoadSceneAsync("MainMenue", GameSession::MainMenu);
      // Only this exit credits the reward, after the load is requested; if the store or the
      // manager is absent, the menu still loads without a credit.
      GameManager* gm = GameManager::instance.Get();
      if (ProgressStore* progress = ServiceSlot<ProgressStore>::Get(); progress && gm)
        progress->CreditReward(gm->lvlRewardCash, gm->lvlRewardCoins);
      break;
    }
    case Exit::Restart:
      scenes->LoadSceneAsync(scenes->currentScene, GameSession::Story);
      break;
    case Exit::Home:
      scenes->LoadSceneAsync("MainMenue", GameSession::MainMenu);
      break;
  }
  ShowIns();
}

void LevelHudStandIn::ShowIns() {
  // Exits pace the full-screen ads: interstitial, interstitial, then a rewarded video that grants nothing.
  AdvertisingFacade* ads = ServiceSlot<AdvertisingFacade>::Get();
  DataHandler* dh = DataHandler::Instance();
  if (!ads || !dh) return;
  // From 0, two exits raise the count to 2 with interstitials; the third shows the rewarded video
  // and resets it to 0. The count is kept in DataHandler, not in this HUD.
  if (dh->interstitialCount < 2) {
    ++dh->interstitialCount;
    ads->ShowInterstitial();
  } else {
    dh->interstitialCount = 0;
    ads->SetRewardType(RewardType::normal);
    ads->ShowRewardedAd();
  }
}

void LevelHudStandIn::SetScreenShown(Screen screen, bool shown) {
  // Requests for other screens are ignored.
  if (screen != Screen::GamePlay) return;
  if (Node* node = gamePlay_UI.Get()) node->SetActive(shown);
}

}  // namespace sky
