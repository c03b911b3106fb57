// Stands in for the in-level HUD in the level-flow tests' small scenes: the screens the level flow switches
// (gameplay controls, briefing, timer, game-over with its failure and completion panels), their texts as plain
// strings, the time scales of each screen, and the briefing-confirm, continue, restart, home, pause and resume
// buttons.
// Registered as the LevelHud while enabled; first activated after the level controller, before the missions.
#pragma once

#include <string>

#include "level/LevelHud.h"
#include "level/LevelRunOrder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"

namespace sky {

class LevelHudStandIn final : public Component, public LevelHud {
 public:
  static constexpr int RunOrder = LevelRunOrder::kHud;
  static constexpr float kFirstTimeScale = 0.5f;  // gameplay screen first shown
  static constexpr float kExitDelay = 0.5f;       // seconds of game time before an exit loads its scene

  Ref<Node> gamePlay_UI;
  Ref<Node> Breafing_UI;
  Ref<Node> timer_UI;
  Ref<Node> gameOver_UI;  // child 0: failure panel, child 1: completion panel
  std::string brefingText;
  std::string timerText;
  std::string cashEarnedText;
  std::string coinEarnedText;
  int pickUpCount = 0;
  bool progressBool = false;  // only recorded: the stand-in has no progress bar
  // Where the texts above are shown, when the screens have text widgets.
  Ref<Text> brefingLabel;
  Ref<Text> timerLabel;
  Ref<Text> cashEarnedLabel;
  Ref<Text> coinEarnedLabel;

  void OnEnabled();
  void OnDisabled();
  void OnFirstActivated();

  // LevelHud
  void LevelCompleteUI() override;
  void LevelFailedUI() override;
  void SetFailureText(const std::string& text) override { failureText = text; }
  std::string failureText;  // the failure panel's line, as last set
  void RotateKnob() override {}
  void ShowEarnedRewards(int cash, int coins) override;
  void ShowBriefing(const std::string& text) override;
  void ShowTimer() override;
  void SetTimerText(const std::string& text) override;
  void SwitchEngineOn() override;
  int PickUpCount() const override { return pickUpCount; }
  void TakeCargoOf(Node&) override {}
  // Only the gameplay screen exists here; the objective screens are the real HUD's.
  void SetScreenShown(Screen screen, bool shown) override;
  void SetProgressFilling(bool filling) override { progressBool = filling; }
  void GoHome() override { OnHomeButton(); }
  void AddPickUp() override { ++pickUpCount; }

  // Buttons.
  void OnConfirmBreafing();
  void OnContinueButton();
  void RestartMission();
  void OnHomeButton();
  void OnPauseButton();
  void OnResumeGame();
  // The engine switch of the gameplay screen: on when off, off when on.
  void OnEngineButton();

  static void Reflect(auto& r) {
    r.Field("gamePlay_UI", &LevelHudStandIn::gamePlay_UI);
    r.Field("Breafing_UI", &LevelHudStandIn::Breafing_UI);
    r.Field("timer_UI", &LevelHudStandIn::timer_UI);
    r.Field("gameOver_UI", &LevelHudStandIn::gameOver_UI);
    r.Field("brefingText", &LevelHudStandIn::brefingText);
    r.Field("timerText", &LevelHudStandIn::timerText);
    r.Field("cashEarnedText", &LevelHudStandIn::cashEarnedText);
    r.Field("coinEarnedText", &LevelHudStandIn::coinEarnedText);
    r.Field("pickUpCount", &LevelHudStandIn::pickUpCount);
    r.Field("progressBool", &LevelHudStandIn::progressBool);
    r.Field("brefingLabel", &LevelHudStandIn::brefingLabel);
    r.Field("timerLabel", &LevelHudStandIn::timerLabel);
    r.Field("cashEarnedLabel", &LevelHudStandIn::cashEarnedLabel);
    r.Field("coinEarnedLabel", &LevelHudStandIn::coinEarnedLabel);
    r.Op("OnConfirmBreafing", &LevelHudStandIn::OnConfirmBreafing);
    r.Op("OnContinueButton", &LevelHudStandIn::OnContinueButton);
    r.Op("RestartMission", &LevelHudStandIn::RestartMission);
    r.Op("OnHomeButton", &LevelHudStandIn::OnHomeButton);
    r.Op("OnPauseButton", &LevelHudStandIn::OnPauseButton);
    r.Op("OnResumeGame", &LevelHudStandIn::OnResumeGame);
    r.Op("OnEngineButton", &LevelHudStandIn::OnEngineButton);
  }

 private:
  enum class Exit { Continue, Restart, Home };
  Sequence ExitSequence(Exit exit);
  void StartExit(Exit exit);
  void SetTime(float scale, float step);
  void ShowIns();
  bool leaving_ = false;
  bool engineOn_ = false;
};

}  // namespace sky
