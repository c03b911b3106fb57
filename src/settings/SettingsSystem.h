// The player's settings and bindings at run time: read from the preferences when the system is made, applied
// to the engine at once (quality, music and effects volumes, input map, touch controls, camera feel), saved on
// every change. Also pauses and mutes the game while the window has no focus, as a phone app would, unless the
// player chose to keep playing; focus back resumes only what the focus loss paused.
// One per engine (Engine::System<SettingsSystem>()), made by the program before the first scene loads.
#pragma once

#include <cstdint>

#include "platform/engine/EngineSystem.h"
#include "platform/input/Bindings.h"
#include "settings/PlayerSettings.h"

namespace sky {

class Engine;

class SettingsSystem final : public EngineSystem {
 public:
  explicit SettingsSystem(Engine& engine);

  const PlayerSettings& Settings() const { return settings_; }
  const Bindings& GetBindings() const { return bindings_; }
  // Applies at once and keeps them in the preferences.
  void Change(const PlayerSettings& settings);
  void ChangeBindings(const Bindings& bindings);
  // Settings and bindings back to their defaults; their preference entries are removed.
  void ResetToDefaults();
  void ResetBindings();

  // The sound switch: the save file's sound flag and the master volume, kept in step (saved at once).
  bool SoundOn() const;
  void SetSoundOn(bool on);

  // The quality level the automatic choice gives on this device.
  int AutomaticQuality() const;

  // Pushes every setting to the engine (done when made; again after a scene brought new touch controls).
  void ApplyAll();

  bool PausedByFocusLoss() const { return focusPaused_; }
  // While the settings panel is open the bound HUD buttons rest (its keys are being pressed to rebind).
  void SetPanelOpen(bool open) { panelOpen_ = open; }
  bool PanelOpen() const { return panelOpen_; }
  void OnFocus(bool focused) override;
  // The bound HUD buttons; the save file's sound flag onto the master volume once it is loaded.
  void OnPointerPhase() override;

 private:
  void Apply();
  void ApplyMasterVolume();
  // The menu's top bar opens the panel through the menu's panel stack: each menu gets one, made here.
  void GiveTheMenuItsPanel();

  Engine& engine_;
  PlayerSettings settings_;
  Bindings bindings_;
  bool focusPaused_ = false;
  bool soundFlagApplied_ = false;
  bool panelOpen_ = false;
  bool menuPanelFailed_ = false;
  float pausedVolume_ = 1;
  float pausedScale_ = 1, pausedStep_ = 0.02f;
};

}  // namespace sky
