// The settings panel (content/templates/UI/SettingsPanel.json), opened from the menu's top bar (through the
// menu's panel stack) and from the pause screen. Two pages: "Game" (sound, music and effects volumes, quality,
// full screen, touch-control size and dead zone, invert vertical, camera sensitivity, pause on focus loss,
// language) and "Controls" (each action's two keys and two gamepad controls: press a cell, then the new key or
// button; Escape cancels, Backspace clears; a control bound elsewhere asks before the two swap). Every change
// goes to the settings system at once, which applies and saves it.
#pragma once

#include <optional>
#include <vector>

#include "panels/BasePanel.h"
#include "platform/input/Bindings.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace sky {

class SettingsSystem;

class SettingsPanel final : public BasePanel {
 public:
  static constexpr int kColumns = 2 * Bindings::kSlots;  // key, alternate key, pad, alternate pad
  static constexpr float kRowHeight = 50.0f;            // design units between two binding rows

  Ref<Node> gamePage;
  Ref<Node> controlsPage;
  Ref<Toggle> sound;
  Ref<Slider> musicVolume;
  Ref<Slider> effectsVolume;
  Ref<Text> musicValue, effectsValue;
  Ref<Text> qualityText;
  Ref<Toggle> fullscreen;
  Ref<Slider> touchSize, touchDeadZone, cameraSensitivity;
  Ref<Text> touchSizeValue, touchDeadZoneValue, cameraSensitivityValue;
  Ref<Toggle> invertVertical;
  Ref<Toggle> pauseUnfocused;
  Ref<Node> bindingRow;      // the row prototype (inactive): children "Action", "Key0", "Key1", "Pad0", "Pad1"
  Ref<Node> bindingRows;     // where the rows go, one per action, from the top down
  Ref<Text> gamepadText;     // the connected gamepads, or none
  Ref<Text> hintText;        // what the controls page waits for
  Ref<Node> prompt;          // the swap question
  Ref<Text> promptText;
  Ref<Node> gameTab, controlsTab;  // highlighted behind the page shown

  static void Reflect(auto& r) {
    ReflectPanel(r);
    r.Field("gamePage", &SettingsPanel::gamePage);
    r.Field("controlsPage", &SettingsPanel::controlsPage);
    r.Field("sound", &SettingsPanel::sound);
    r.Field("musicVolume", &SettingsPanel::musicVolume);
    r.Field("effectsVolume", &SettingsPanel::effectsVolume);
    r.Field("musicValue", &SettingsPanel::musicValue);
    r.Field("effectsValue", &SettingsPanel::effectsValue);
    r.Field("qualityText", &SettingsPanel::qualityText);
    r.Field("fullscreen", &SettingsPanel::fullscreen);
    r.Field("touchSize", &SettingsPanel::touchSize);
    r.Field("touchDeadZone", &SettingsPanel::touchDeadZone);
    r.Field("cameraSensitivity", &SettingsPanel::cameraSensitivity);
    r.Field("touchSizeValue", &SettingsPanel::touchSizeValue);
    r.Field("touchDeadZoneValue", &SettingsPanel::touchDeadZoneValue);
    r.Field("cameraSensitivityValue", &SettingsPanel::cameraSensitivityValue);
    r.Field("invertVertical", &SettingsPanel::invertVertical);
    r.Field("pauseUnfocused", &SettingsPanel::pauseUnfocused);
    r.Field("bindingRow", &SettingsPanel::bindingRow);
    r.Field("bindingRows", &SettingsPanel::bindingRows);
    r.Field("gamepadText", &SettingsPanel::gamepadText);
    r.Field("hintText", &SettingsPanel::hintText);
    r.Field("prompt", &SettingsPanel::prompt);
    r.Field("promptText", &SettingsPanel::promptText);
    r.Field("gameTab", &SettingsPanel::gameTab);
    r.Field("controlsTab", &SettingsPanel::controlsTab);
    r.Op("ShowGame", &SettingsPanel::ShowGame);
    r.Op("ShowControls", &SettingsPanel::ShowControls);
    r.Op("QualityDown", &SettingsPanel::QualityDown);
    r.Op("QualityUp", &SettingsPanel::QualityUp);
    r.Op("ResetAll", &SettingsPanel::ResetAll);
    r.Op("ResetControls", &SettingsPanel::ResetControls);
    r.Op("OnSwapYes", &SettingsPanel::OnSwapYes);
    r.Op("OnSwapNo", &SettingsPanel::OnSwapNo);
    r.Op("OnCloseButton", &SettingsPanel::OnCloseButton);
  }

  void OnFirstActivated() override;
  void OnFrame();
  void OnDisabled();
  void Open() override;
  void Close() override;

  void ShowGame();
  void ShowControls();
  void QualityDown();
  void QualityUp();
  void ResetAll();
  void ResetControls();
  // Starts waiting for the new control of one cell (action row, column 0..3).
  void Rebind(int action, int column);
  void OnSwapYes();
  void OnSwapNo();
  // Leaves through the menu's panel stack when it holds this panel, else closes.
  void OnCloseButton();

  bool Capturing() const { return capture_.has_value(); }
  bool AskingToSwap() const { return swap_.has_value(); }
  // The text of one binding cell, as shown.
  std::string CellText(int action, int column) const;

 private:
  struct Swap {
    Bindings::Place target;
    Bindings::Place other;
    Control control;
  };
  SettingsSystem& System();
  void Refresh();  // every widget from the settings
  void RefreshBindings();
  void ChangeQuality(int step);
  void Offer(Control control);
  void BuildRows();
  void Wire();

  std::vector<Ref<Text>> cells_;  // row-major, kColumns per action
  std::optional<Bindings::Place> capture_;
  std::optional<Swap> swap_;
  bool built_ = false;
  bool refreshing_ = false;  // widgets set from code do not write back
};

// Opens the settings panel over whatever is on screen (the pause screen): the panel already in a loaded scene,
// else a new one spawned from its template. Returns it (null when the template cannot be loaded).
SettingsPanel* OpenSettingsPanel(Engine& engine);
// A new, closed panel from its template in the active scene; null (logged) when the template cannot be used.
SettingsPanel* SpawnSettingsPanel(Engine& engine);

}  // namespace sky
