/*
 * Switches the in-level screens on and off, sets the time scale that goes with them and turns
 * button presses into calls on the level controller. The level side drives it through the LevelHud
 * slot, while toggle and slider listeners, attached at first activation, feed the player's input
 * back. A level ends here once: outcome_ leaves Playing on the first completion or failure, and
 * later ones are ignored. Leaving is also one-way, since leaving_ lets a single exit sequence run.
 * Waits in the sequences count game time, so the time scale must not be zero while they run.
 */
#include "hud/UI_Manager.h"

#include <cctype>

#include "platform/ui/UiRequests.h"

#include <algorithm>

#include "ads/AdvertisingFacade.h"
#include "core/AdPacing.h"
#include "core/CustomSceneManager.h"
#include "core/DataHandler.h"
#include "core/ServiceSlot.h"
#include "core/SoundManager.h"
#include "hud/HudWidgets.h"
#include "level/GameManager.h"
#include "level/LevelHelicopter.h"
#include "level/Mission.h"
#include "level/ProgressStore.h"
#include "objectives/CargoAttachment.h"
#include "platform/audio/AudioListener.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/services/RegeneratingValues.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace sky {
using hud::PlaySound;
using hud::SetText;
using hud::Show;
using hud::ShowChild;

void UI_Manager::OnWake() {
  // A second HUD destroys its own node and leaves the first one registered in `instance`.
  if (UI_Manager* live = instance.Get(); live && live != this) {
    Destroy(GetNode());
    return;
  }
  GetEngine().SetInstance(instance, this);
}

void UI_Manager::OnEnabled() {
  // A duplicate on its way to being destroyed fails this test, so it cannot take the LevelHud slot
  // from the live HUD.
  if (instance.Get() == this) ServiceSlot<LevelHud>::Set(*this, *this);
}
void UI_Manager::OnDisabled() { ServiceSlot<LevelHud>::Clear(*this); }

void UI_Manager::SetTime(float scale, float step) {
  Time& time = GetEngine().GetTime();
  time.SetTimeScale(scale);
  time.SetFixedDeltaTime(step);
}

void UI_Manager::OnFirstActivated() {
  // The listeners hold a Ref rather than `this`: once the HUD is gone, Get() gives null and the
  // callback does nothing.
  Ref<UI_Manager> self(this);
  if (Toggle* engine = isEngine.Get())
    engine->AddListener([self](bool on) {
      if (UI_Manager* hud = self.Get()) hud->OnEngineValue(on);
    });
  if (Toggle* soundToggle = sound.Get()) {
    // Set before the handler is attached, so start-up neither saves nor changes the volume.
    if (DataHandler* data = DataHandler::Instance()) soundToggle->SetIsOnWithoutNotify(data->data.sound);
    soundToggle->AddListener([self](bool on) {
      if (UI_Manager* hud = self.Get()) hud->OnToggleValueChangedSound(on);
    });
  }
  if (Slider* bar = progressSlider.Get()) {
    bar->AddListener([self](float) {
      if (UI_Manager* hud = self.Get()) hud->ProgressSliderBehaviour();
    });
    // Setting the value without notifying skips the listener above, so the starting colour has to
    // be applied by the direct call that follows.
    bar->SetValueWithoutNotify(0);
    ProgressSliderBehaviour();
  }
  Show(gamePlay_UI, true);
  Show(gameOver_UI, false);
  SetTime(kFirstTimeScale, 0.02f * kFirstTimeScale * kFirstTimeScale);
}

void UI_Manager::OnFrame() {
  Slider* bar = progressSlider.Get();
  if (progressBool) {
    elapsedTime += GetEngine().GetTime().DeltaTime();
    if (elapsedTime >= 1) {
      // SetValue notifies the listener, which recolours the bar. With an increment of 5, a bar
      // starting at 0 needs 20 of these steps to reach 100.
      if (bar) bar->SetValue(bar->Value() + incrementAmount);
      elapsedTime = 0;  // only whole seconds count; the excess is dropped
    }
  } else {
    elapsedTime = 0;
  }
  // A level that has already ended (failed, or completed another way) is not completed again by the bar.
  if (bar && bar->Value() >= kProgressComplete && !isCompleted && outcome_ == Outcome::Playing) {
    // Set before the controller is asked, so a bar that stays full asks for completion once and
    // not on every frame.
    isCompleted = true;
    GameManager* gm = GameManager::instance.Get();
    // The controller's own state is checked as well, because after a failure it waits before
    // calling LevelFailedUI; in that gap outcome_ here still reads Playing.
    if (gm && !gm->LevelEnded()) gm->LevelCompleteSequence();
  }
}

// Changes just the named screen and leaves the others as they are, so several can be visible
// together, such as the tutorial over the gameplay controls.
void UI_Manager::SetScreenShown(Screen screen, bool shown) {
  switch (screen) {
    case Screen::GamePlay: Show(gamePlay_UI, shown); break;
    case Screen::Tutorial: Show(tutorial_UI, shown); break;
    case Screen::FireFight: Show(fireFightUI, shown); break;
    case Screen::Progress: Show(progressUI, shown); break;
  }
}

Color UI_Manager::ProgressColour(float value) {
  if (value < 25) return {1, 0, 0, 1};
  if (value < 50) return {1, 0.92156863f, 0.015686275f, 1};
  return {0, 1, 0, 1};
}

void UI_Manager::ProgressSliderBehaviour() {
  Slider* bar = progressSlider.Get();
  // The colour belongs to the Image on the slider's fill rectangle; if the slider, the rectangle
  // or the image is missing, nothing is coloured.
  UiRect* fill = bar ? bar->fillRect.Get() : nullptr;
  if (Image* image = fill ? fill->GetNode().Get<Image>() : nullptr) image->color = ProgressColour(bar->Value());
}

void UI_Manager::OnPauseButton() {
  Show(gamePlay_UI, false);
  // A scale of 0 stops game time, and with it the progress bar's seconds and sequence waits, until
  // resuming or an exit sets the scale back to 1.
  SetTime(0, 0);
  Show(pause_UI, true);
}

void UI_Manager::OnResumeGame() {
  PlaySound("button");
  Show(pause_UI, false);
  SetTime(1, kNormalStep);
  Show(gamePlay_UI, true);
}

void UI_Manager::OnConfirmBreafing() {
  PlaySound("button");
  SetTime(1, kNormalStep);
  Show(gamePlay_UI, true);
  Show(Breafing_UI, false);
  GameManager* gm = GameManager::instance.Get();
  if (Mission* mission = gm ? gm->TheMission() : nullptr) {
    // The mission sets how fast the progress bar fills; without a mission the field keeps its
    // earlier value.
    incrementAmount = static_cast<float>(mission->incrimentAmmount);
    if (mission->hasTutorial) {
      Show(tutorial_UI, true);
      // The mission's own tutorial object is switched on in addition to the shared tutorial
      // screen. OnSprayButton later hides the shared screen only.
      Show(mission->theTutorial, true);
    }
  }
}

void UI_Manager::OnSprayButton() {
  if (Node* tutorial = tutorial_UI.Get(); tutorial && tutorial->ActiveInHierarchy()) tutorial->SetActive(false);
}

void UI_Manager::OnCargoButton() {
  // A helicopter without a sling has nothing to hook or drop.
  if (CargoAttachment* sling = cargo.Get()) sling->ToggleCargoAttachment();
}

// Replaces the sling the cargo button works on. A helicopter without one leaves `cargo` null,
// which OnCargoButton accepts.
void UI_Manager::TakeCargoOf(Node& helicopter) {
  cargo = Ref<CargoAttachment>(helicopter.GetInChildren<CargoAttachment>(true));
}

void UI_Manager::OnEngineValue(bool isOn) {
  GameManager* gm = GameManager::instance.Get();
  if (LevelHelicopter* heli = gm ? gm->PlayerHeli() : nullptr) heli->SwitchEngine(isOn);
}

// Makes sure the start command reaches the helicopter. A toggle that is off is switched on and its
// listener passes the command along; a toggle already on has no change to report, so the
// helicopter is called directly.
void UI_Manager::SwitchEngineOn() {
  if (Toggle* toggle = isEngine.Get()) {
    if (!toggle->IsOn()) return toggle->SetIsOn(true);  // its listener starts the engine
  }
  OnEngineValue(true);
}

// Unlike SwitchEngineOn, sends nothing when the toggle already shows the wanted state. The direct
// call is only for a HUD without a toggle.
void UI_Manager::SetEngineToggle(bool on) {
  if (Toggle* toggle = isEngine.Get()) {
    if (toggle->IsOn() != on) toggle->SetIsOn(on);  // its listener switches the engine
    return;
  }
  OnEngineValue(on);
}

void UI_Manager::OnToggleValueChangedSound(bool isOn) {
  // The volume changes even when there is no data handler; only remembering the choice depends on
  // one.
  AudioListener::SetVolume(isOn ? 1.0f : 0.0f);
  DataHandler* data = DataHandler::Instance();
  if (!data) return;
  data->data.sound = isOn;
  data->Save();
  data->Load();
}

void UI_Manager::OnSettingsButton() {
  PlaySound("button");
  if (!GetEngine().System<UiRequests>().OpenSettings()) Log::Info("UI_Manager: no settings panel in this game");
}

void UI_Manager::OnCameraButton() {
  // The controller picks the next camera and then calls back into RotateKnob, so the knob is not
  // turned here.
  if (GameManager* gm = GameManager::instance.Get()) gm->SwitchCamera();
}

void UI_Manager::OnDoubleCashButton() {
  PlaySound("button");
  if (GameManager* gm = GameManager::instance.Get()) gm->ShowRewardedCashX2();
}

void UI_Manager::OnCashDoubled(int cash) {
  // The amount is shown as given, not added to the figure already displayed, so the caller passes
  // the full doubled cash.
  SetText(cashEarnedText, std::to_string(cash));
  Show(doubleCashButton, false);
}

void UI_Manager::PlayStarSound() { PlaySound("addreward"); }

void UI_Manager::RotateKnob() {
  GameManager* gm = GameManager::instance.Get();
  Node* knob = camKnob.Get();
  if (!gm || !knob) return;
  const int index = gm->currentCamIndex;
  // knobRot needs one entry for each camera of the controller. With three entries, camera 3 is out
  // of range: the knob stays where it is and a warning is logged.
  if (index < 0 || index >= static_cast<int>(knobRot.size())) {
    Log::Warn("UI_Manager on {}: no knobRot entry for camera {}", GetNode().Path(), index);
    return;
  }
  knob->GetTransform().SetEulerAngles(knobRot[static_cast<size_t>(index)]);
}

void UI_Manager::ShowEarnedRewards(int cash, int coins) {
  SetText(cashEarnedText, std::to_string(cash));
  SetText(coinEarnedText, std::to_string(coins));
}

void UI_Manager::ShowBriefing(const std::string& text) {
  // The gameplay controls stay hidden until OnConfirmBreafing shows them again.
  Show(gamePlay_UI, false);
  Show(Breafing_UI, true);
  SetText(brefingText, text);
}

void UI_Manager::ShowTimer() { Show(timer_UI, true); }
void UI_Manager::SetTimerText(const std::string& text) {
  SetText(timerText, text);
  // The last ten seconds of a countdown tick once per second shown ("00:10" down to "00:01").
  if (text.size() == 5 && text.compare(0, 3, "00:") == 0 && std::isdigit(static_cast<unsigned char>(text[3])) &&
      std::isdigit(static_cast<unsigned char>(text[4]))) {
    // Turns the two digit characters into a number: "00:07" gives 0 * 10 + 7 = 7.
    const int seconds = (text[3] - '0') * 10 + (text[4] - '0');
    // "00:11" and "00:00" are silent. The tick sounds on each call, so the same text set twice in
    // one second would tick twice.
    if (seconds >= 1 && seconds <= 10) PlaySound("tick");
  }
}

void UI_Manager::LevelCompleteUI() {
  if (outcome_ != Outcome::Playing) return;  // a failed level shows no completion over its failure
  outcome_ = Outcome::Completed;
  Show(gamePlay_UI, false);
  Show(gameOver_UI, true);
  ShowChild(gameOver_UI, 1, true);
  StartSequence(ShowStars());
}

Sequence UI_Manager::ShowStars() {
  // This wait also lets the completion be stored: the controller calls LevelCompleteUI before
  // CompleteLevel, and the stars are read from the store only after the delay.
  co_await Seconds(kStarDelay);
  int count = 0;
  GameManager* gm = GameManager::instance.Get();
  if (ProgressStore* progress = ServiceSlot<ProgressStore>::Get(); progress && gm)
    count = progress->StoredStars(progress->SelectedChapterIndex(), gm->selectedLevel);
  // Never more stars than the panel has images for.
  count = std::clamp(count, 0, static_cast<int>(stars.size()));
  // With three stars they appear 1.0, 1.5 and 2.0 game seconds after the sequence starts, and the
  // hold then runs to 4.0.
  for (int i = 0; i < count; ++i) {
    co_await Seconds(kStarDelay);
    Show(stars[static_cast<size_t>(i)], true);
    PlayStarSound();
  }
  co_await Seconds(kStarsHold);
}

void UI_Manager::LevelFailedUI() {
  if (outcome_ != Outcome::Playing) return;  // a completed level keeps its completion panel
  outcome_ = Outcome::Failed;
  PlaySound("fail");
  Show(gamePlay_UI, false);
  Show(gameOver_UI, true);
  // The completion panel is hidden explicitly because both panels are children of the same
  // game-over screen.
  ShowChild(gameOver_UI, 1, false);
  ShowChild(gameOver_UI, 0, true);
}

void UI_Manager::SetFailureText(const std::string& text) { SetText(failedText, text); }

void UI_Manager::OnContinueButton() { StartExit(Exit::Continue); }
void UI_Manager::RestartMission() { StartExit(Exit::Restart); }
void UI_Manager::OnHomeButton() { StartExit(Exit::Home); }

void UI_Manager::StartExit(Exit exit) {
  // The first exit wins: a second press would credit the reward twice or start a second load.
  if (leaving_) return;
  leaving_ = true;
  // An exit can be pressed on the pause screen, where the scale is 0. Game time must run again
  // first, or the delay in ExitSequence would never end.
  SetTime(1, kNormalStep);
  PlaySound("button");
  StartSequence(ExitSequence(exit));
}

// Waits, copies the reward, then requests the scene for the chosen exit. Of the three exits, only
// Continue credits the reward.
Sequence UI_Manager::ExitSequence(Exit exit) {
  co_await Seconds(kExitDelay);
  // Read the reward before the load is requested, while the level controller is surely still there.
  int cash = 0, coins = 0;
  if (GameManager* gm = GameManager::instance.Get()) {
    cash = gm->lvlRewardCash;
    coins = gm->lvlRewardCoins;
  }
  CustomSceneManager* scenes = CustomSceneManager::instance.Get();
  if (!scenes) Log::Error("UI_Manager on {}: no scene manager to leave the level with", GetNode().Path());
  switch (exit) {
    case Exit::Continue:
      if (scenes) scenes->LoadSceneAsync("MainMenue", GameSession::MainMenu);
      // Uses the amounts copied above, so crediting does not depend on the level controller
      // surviving the load request.
      if (ProgressStore* progress = ServiceSlot<ProgressStore>::Get()) progress->CreditReward(cash, coins);
      break;
    case Exit::Restart:
      // A restart is another flight: it costs a unit of fuel, and goes ahead when the tank is empty.
      GetEngine().System<RegeneratingValues>().Use(RegeneratingValues::kFuel, 1);
      if (scenes) scenes->LoadSceneAsync(scenes->currentScene, GameSession::Story);
      break;
    case Exit::Home:
      if (scenes) scenes->LoadSceneAsync("MainMenue", GameSession::MainMenu);
      break;
  }
  // Runs for all three exits, after the load has been requested.
  ShowIns();
}

void UI_Manager::ShowIns() {
  if (DataHandler* data = DataHandler::Instance()) PaceFullScreenAd(*data, ServiceSlot<AdvertisingFacade>::Get());
}

}  // namespace sky
