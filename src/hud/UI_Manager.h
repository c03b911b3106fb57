// The in-level screens of the gameplay scene: gameplay controls, briefing, pause, tutorial, timer, fire-fight
// hint, progress bar, and the game-over screen with its failure and completion panels; the time scale while
// they change, the star reveal and the exits (continue, restart, home) with their ad pacing. One per loaded
// level, reached through `instance`; registered as the level's LevelHud while enabled. Buttons and toggles
// call its operations; the progress bar runs each frame.
#pragma once

#include <string>
#include <vector>

#include "level/LevelHud.h"
#include "objectives/CargoAttachment.h"
#include "level/LevelRunOrder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace sky {

class UI_Manager final : public Component, public LevelHud {
 public:
  static constexpr int RunOrder = LevelRunOrder::kHud;
  static constexpr float kFirstTimeScale = 0.5f;  // gameplay screen first shown
  static constexpr float kNormalStep = 0.02f;     // physics step at time scale 1
  static constexpr float kExitDelay = 0.5f;       // game seconds before an exit leaves
  static constexpr float kStarDelay = 0.5f;       // game seconds before the reveal and between stars
  static constexpr float kStarsHold = 2.0f;       // game seconds the reveal lasts after the last star
  static constexpr float kProgressComplete = 100;

  static inline Ref<UI_Manager> instance;

  Ref<Toggle> isEngine;
  Ref<Node> pause_UI;
  Ref<Node> gameOver_UI;  // child 0: failure panel, child 1: completion panel
  Ref<Node> gamePlay_UI;
  Ref<Node> Breafing_UI;
  Ref<Node> tutorial_UI;
  Ref<Text> brefingText;
  Ref<Text> cashEarnedText;
  Ref<Node> doubleCashButton;  // hidden once this completion's cash is doubled (a second video would pay nothing)
  Ref<Text> coinEarnedText;
  Ref<Text> timerText;
  Ref<Text> failedText;  // the failure panel's line saying why
  Ref<Node> timer_UI;
  std::vector<Ref<Node>> stars;  // revealed in index order
  Ref<Node> fireFightUI;
  bool progressBool = false;
  float incrementAmount = 0.1f;
  float elapsedTime = 0;
  Ref<Slider> progressSlider;
  Ref<Node> progressUI;
  bool isCompleted = false;
  Ref<Toggle> sound;
  Ref<Node> camKnob;
  std::vector<Vec3> knobRot;  // per camera index, Euler degrees
  Ref<CargoAttachment> cargo;
  int pickUpCount = 0;

  static void Reflect(auto& r) {
    r.Field("isEngine", &UI_Manager::isEngine);
    r.Field("pause_UI", &UI_Manager::pause_UI);
    r.Field("gameOver_UI", &UI_Manager::gameOver_UI);
    r.Field("gamePlay_UI", &UI_Manager::gamePlay_UI);
    r.Field("Breafing_UI", &UI_Manager::Breafing_UI);
    r.Field("tutorial_UI", &UI_Manager::tutorial_UI);
    r.Field("brefingText", &UI_Manager::brefingText);
    r.Field("cashEarnedText", &UI_Manager::cashEarnedText);
    r.Field("doubleCashButton", &UI_Manager::doubleCashButton);
    r.Field("coinEarnedText", &UI_Manager::coinEarnedText);
    r.Field("timerText", &UI_Manager::timerText);
    r.Field("failedText", &UI_Manager::failedText);
    r.Field("timer_UI", &UI_Manager::timer_UI);
    r.Field("stars", &UI_Manager::stars);
    r.Field("fireFightUI", &UI_Manager::fireFightUI);
    r.Field("progressBool", &UI_Manager::progressBool);
    r.Field("incrementAmount", &UI_Manager::incrementAmount);
    r.Field("elapsedTime", &UI_Manager::elapsedTime);
    r.Field("progressSlider", &UI_Manager::progressSlider);
    r.Field("progressUI", &UI_Manager::progressUI);
    r.Field("isCompleted", &UI_Manager::isCompleted);
    r.Field("sound", &UI_Manager::sound);
    r.Field("camKnob", &UI_Manager::camKnob);
    r.Field("knobRot", &UI_Manager::knobRot);
    r.Field("cargo", &UI_Manager::cargo);
    r.Field("pickUpCount", &UI_Manager::pickUpCount);
    r.Op("OnPauseButton", &UI_Manager::OnPauseButton);
    r.Op("OnResumeGame", &UI_Manager::OnResumeGame);
    r.Op("OnConfirmBreafing", &UI_Manager::OnConfirmBreafing);
    r.Op("OnContinueButton", &UI_Manager::OnContinueButton);
    r.Op("RestartMission", &UI_Manager::RestartMission);
    r.Op("OnHomeButton", &UI_Manager::OnHomeButton);
    r.Op("OnSprayButton", &UI_Manager::OnSprayButton);
    r.Op("OnCargoButton", &UI_Manager::OnCargoButton);
    r.Op("OnEngineValue", &UI_Manager::OnEngineValue);
    r.Op("OnToggleValueChangedSound", &UI_Manager::OnToggleValueChangedSound);
    r.Op("PlayStarSound", &UI_Manager::PlayStarSound);
    r.Op("ProgressSliderBehaviour", &UI_Manager::ProgressSliderBehaviour);
    r.Op("RotateKnob", &UI_Manager::RotateKnob);
    r.Op("OnCameraButton", &UI_Manager::OnCameraButton);
    r.Op("OnSettingsButton", &UI_Manager::OnSettingsButton);
    r.Op("OnDoubleCashButton", &UI_Manager::OnDoubleCashButton);
    r.Op("LevelCompleteUI", &UI_Manager::LevelCompleteUI);
    r.Op("LevelFailedUI", &UI_Manager::LevelFailedUI);
  }

  void OnWake();
  void OnEnabled();
  void OnDisabled();
  void OnFirstActivated();
  void OnFrame();

  // Buttons and toggles.
  void OnPauseButton();
  void OnResumeGame();
  void OnConfirmBreafing();
  void OnContinueButton();
  void RestartMission();
  void OnHomeButton();
  void OnSprayButton();
  void OnCargoButton();
  void OnEngineValue(bool isOn);
  void SetEngineToggle(bool on) override;
  void OnToggleValueChangedSound(bool isOn);
  void PlayStarSound();
  void ProgressSliderBehaviour();
  // The camera button and the completion panel's double-cash button hand over to the level controller, so
  // the HUD's screens can be one template without references into the level.
  void OnCameraButton();
  // The pause screen's settings button: the settings panel opens over the pause screen.
  void OnSettingsButton();
  void OnDoubleCashButton();
  // The double-cash video paid: the completion panel shows the doubled cash and offers no second video.
  void OnCashDoubled(int cash);

  // LevelHud
  void LevelCompleteUI() override;
  void LevelFailedUI() override;
  void SetFailureText(const std::string& text) override;
  void RotateKnob() override;
  void ShowEarnedRewards(int cash, int coins) override;
  void ShowBriefing(const std::string& text) override;
  void ShowTimer() override;
  void SetTimerText(const std::string& text) override;
  void SwitchEngineOn() override;
  int PickUpCount() const override { return pickUpCount; }
  void TakeCargoOf(Node& helicopter) override;
  void SetScreenShown(Screen screen, bool shown) override;
  void SetProgressFilling(bool filling) override { progressBool = filling; }
  void GoHome() override { OnHomeButton(); }
  void AddPickUp() override { ++pickUpCount; }

  // The progress bar's colour for a value: red below 25, yellow below 50, green from 50.
  static Color ProgressColour(float value);
  enum class Exit { Continue, Restart, Home };
  bool Leaving() const { return leaving_; }

 private:
  enum class Outcome { Playing, Completed, Failed };
  void SetTime(float scale, float step);
  void StartExit(Exit exit);
  Sequence ExitSequence(Exit exit);
  Sequence ShowStars();
  void ShowIns();
  bool leaving_ = false;
  Outcome outcome_ = Outcome::Playing;
};

}  // namespace sky
