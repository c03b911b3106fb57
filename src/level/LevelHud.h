// What the level flow asks of the in-level screens (briefing, timer, completion and failure panels, camera
// knob, engine toggle, rescued count, the objectives' screens and progress bar). GameManager, the missions and
// the objectives call it; UI_Manager implements it in the game (a test double of the level-flow tests in their small scenes) and
// registers in ServiceSlot<LevelHud> while enabled.
#pragma once

#include <string>

namespace sky {

class Node;

class LevelHud {
 public:
  virtual ~LevelHud() = default;
  // The completion screen (reveals the stored stars after its first wait) and the failure screen.
  virtual void LevelCompleteUI() = 0;
  virtual void LevelFailedUI() = 0;
  // The failure panel's line saying why the level failed (set before the panel is shown).
  virtual void SetFailureText(const std::string& /*text*/) {}
  // The camera knob follows GameManager::currentCamIndex.
  virtual void RotateKnob() = 0;
  // Level rewards as decimal text on the completion panel.
  virtual void ShowEarnedRewards(int cash, int coins) = 0;
  // Hides the gameplay controls and shows the briefing with `text`.
  virtual void ShowBriefing(const std::string& text) = 0;
  // The countdown panel and its text.
  virtual void ShowTimer() = 0;
  virtual void SetTimerText(const std::string& text) = 0;
  // Switches the engine toggle on (its handler starts the helicopter's engine).
  virtual void SwitchEngineOn() = 0;
  // Sets the engine toggle as a player's tap does (its handler switches the helicopter's engine).
  virtual void SetEngineToggle(bool on) {
    if (on) SwitchEngineOn();
  }
  // Civilians picked up in this level.
  virtual int PickUpCount() const = 0;
  // Hands the HUD the player helicopter, whose child cargo sling its cargo button drives.
  virtual void TakeCargoOf(Node& helicopter) = 0;

  // The screens the objectives switch: the gameplay controls (hidden during an air-race intro), the
  // tutorial overlay, the fire-fight hint and the progress bar's panel.
  enum class Screen { GamePlay, Tutorial, FireFight, Progress };
  virtual void SetScreenShown(Screen screen, bool shown) = 0;
  // The progress bar fills while the helicopter is inside a fill area or chasing.
  virtual void SetProgressFilling(bool filling) = 0;
  // Leaves the level for the main menu, as the home button does.
  virtual void GoHome() = 0;
  // One more civilian picked up.
  virtual void AddPickUp() = 0;
};

}  // namespace sky
