/*
 * Holds the current settings and bindings and pushes them into the renderer, audio and input
 * systems. A change replaces the held copy, updates the preferences, then runs Apply() for group
 * volumes and input; the quality level is sent separately when its value differs. The master
 * volume follows the sound flag in DataHandler, which may not exist yet when the constructor runs,
 * so OnPointerPhase() catches up on it later. While focusPaused_ is set, the listener volume is
 * left alone until OnFocus(true) restores it.
 */
#include "settings/SettingsSystem.h"

#include "core/DataHandler.h"
#include "hud/UI_Manager.h"
#include "menu/MenueManager.h"
#include "platform/ui/UiRequests.h"
#include "settings/ActionButtons.h"
#include "settings/SettingsPanel.h"
#include "effects/TextureQualityAdjuster.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/DeviceFacts.h"

namespace sky {
namespace {

// The level the renderer starts at before any choice (Medium).
constexpr int kStartQuality = 2;

}  // namespace

SettingsSystem::SettingsSystem(Engine& engine) : engine_(engine) {
  std::vector<std::string> warnings;
  settings_ = PlayerSettings::Load(engine.GetPrefs(), &warnings);
  bindings_ = Bindings::Load(engine.GetPrefs(), &warnings);
  for (const std::string& w : warnings) Log::Warn("settings: {}", w);
  ApplyAll();
  engine.System<UiRequests>().SetOpenSettings([&engine] { OpenSettingsPanel(engine); });
}

void SettingsSystem::Change(const PlayerSettings& settings) {
  // Compared before settings_ is overwritten, because afterwards both sides would be equal.
  // Apply() doesn't touch quality, so this flag is what carries a new level to the renderer.
  const bool qualityChanged = settings.quality != settings_.quality;
  settings_ = settings;
  settings_.Save(engine_.GetPrefs());
  if (qualityChanged) {
    // A negative quality means the automatic choice and is resolved to a real level here.
    engine_.System<RenderSystem>().SetQualityLevel(settings_.quality >= 0 ? settings_.quality : AutomaticQuality(), true);
  }
  Apply();
}

void SettingsSystem::ChangeBindings(const Bindings& bindings) {
  bindings_ = bindings;
  bindings_.Save(engine_.GetPrefs());
  Apply();
}

void SettingsSystem::ResetToDefaults() {
  PlayerSettings::DeleteSaved(engine_.GetPrefs());
  const bool qualityChanged = settings_.quality != PlayerSettings{}.quality;
  settings_ = PlayerSettings{};
  if (qualityChanged) engine_.System<RenderSystem>().SetQualityLevel(AutomaticQuality(), true);
  // Ends in Apply(), which also pushes the default settings assigned above.
  ResetBindings();
}

void SettingsSystem::ResetBindings() {
  Bindings::DeleteSaved(engine_.GetPrefs());
  bindings_ = Bindings::Defaults();
  Apply();
}

bool SettingsSystem::SoundOn() const {
  const DataHandler* data = DataHandler::Instance();
  return data ? data->data.sound : engine_.System<AudioSystem>().ListenerVolume() > 0;
}

void SettingsSystem::SetSoundOn(bool on) {
  if (DataHandler* data = DataHandler::Instance()) {
    data->data.sound = on;
    data->Save();
    data->Load();
  }
  // During a focus pause just the flag changes; OnFocus(true) reads it back from DataHandler and
  // sets the volume to 1 or 0.
  if (!focusPaused_) engine_.System<AudioSystem>().SetListenerVolume(on ? 1.0f : 0.0f);
  // The menu's and the HUD's own sound switches show the same state (without running their handlers again).
  if (MenueManager* menu = MenueManager::instance.Get()) {
    if (Toggle* t = menu->sound.Get()) t->SetIsOnWithoutNotify(on);
  }
  if (UI_Manager* hud = UI_Manager::instance.Get()) {
    if (Toggle* t = hud->sound.Get()) t->SetIsOnWithoutNotify(on);
  }
}

int SettingsSystem::AutomaticQuality() const {
  return TextureQualityAdjuster::LevelForMemory(engine_.System<DeviceFacts>().SystemMemoryMB(),
                                                RenderSystem::QualityLevelCount(), kStartQuality);
}

void SettingsSystem::ApplyAll() {
  if (settings_.quality >= 0) engine_.System<RenderSystem>().SetQualityLevel(settings_.quality, true);
  ApplyMasterVolume();
  Apply();
}

void SettingsSystem::Apply() {
  engine_.System<AudioSystem>().SetGroupVolumes(settings_.musicVolume, settings_.effectsVolume);
  InputSystem& input = engine_.System<InputSystem>();
  // Built from DefaultInputMap() each time, not from the map in use, so repeated calls don't stack
  // rebinding or inversion.
  input.State().SetMap(bindings_.ToInputMap(DefaultInputMap(), settings_.invertVertical));
  input.SetTouchTuning({settings_.touchControlSize, settings_.touchDeadZone});
  input.SetLookSensitivity(settings_.cameraSensitivity);
}

void SettingsSystem::ApplyMasterVolume() {
  if (focusPaused_) return;
  if (const DataHandler* data = DataHandler::Instance()) {
    engine_.System<AudioSystem>().SetListenerVolume(data->data.sound ? 1.0f : 0.0f);
  }
}

void SettingsSystem::OnFocus(bool focused) {
  Time& time = engine_.GetTime();
  if (!focused) {
    // A second focus loss must not get past here: it would save the zeros set below as the values
    // to restore. With keepPlayingUnfocused, focusPaused_ stays false, so the returning focus
    // changes nothing either.
    if (settings_.keepPlayingUnfocused || focusPaused_) return;
    focusPaused_ = true;
    pausedScale_ = time.TimeScale();
    pausedStep_ = time.FixedDeltaTime();
    pausedVolume_ = engine_.System<AudioSystem>().ListenerVolume();
    time.SetTimeScale(0);
    time.SetFixedDeltaTime(0);
    engine_.System<AudioSystem>().SetListenerVolume(0);
    return;
  }
  if (!focusPaused_) return;
  focusPaused_ = false;
  // Only what the focus loss stopped comes back: a pause the player chose before (scale 0) stays, and a
  // scale someone set meanwhile is left alone.
  if (time.TimeScale() == 0) {
    // For example, scale 1 and step 0.02 were saved and zeroed, and both return here. If the
    // player had already paused, the saved scale is 0 and the game stays paused.
    time.SetTimeScale(pausedScale_);
    time.SetFixedDeltaTime(pausedStep_);
  }
  const DataHandler* data = DataHandler::Instance();
  engine_.System<AudioSystem>().SetListenerVolume(data ? (data->data.sound ? 1.0f : 0.0f) : pausedVolume_);
}

void SettingsSystem::OnPointerPhase() {
  // Runs once, in the first pointer phase that finds a DataHandler. If focus is lost just then,
  // ApplyMasterVolume() does nothing, but OnFocus(true) reads the same flag.
  if (!soundFlagApplied_ && DataHandler::Instance()) {
    soundFlagApplied_ = true;
    ApplyMasterVolume();
  }
  if (!panelOpen_) PressHudButtonsFromBindings();
  else HideHudFocus();
  GiveTheMenuItsPanel();
}

void SettingsSystem::GiveTheMenuItsPanel() {
  MenueManager* menu = MenueManager::instance.Get();
  if (!menu || menu->settingsPanel.Get() || menuPanelFailed_) return;
  // Into the menu's own scene, so the panel goes when the menu does.
  Scene& scene = menu->GetNode().GetScene();
  // The spawn call below is given no scene, so it waits until the menu's scene is the active one;
  // a later pointer phase tries again.
  if (&engine_.ActiveScene() != &scene || !scene.IsLive() || scene.IsUnloading()) return;
  SettingsPanel* panel = SpawnSettingsPanel(engine_);
  if (!panel) {
    menuPanelFailed_ = true;  // said once; the menu's button then logs that it has no panel
    return;
  }
  menu->settingsPanel = Ref<BasePanel>(panel);
}

}  // namespace sky
