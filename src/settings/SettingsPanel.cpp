/*
 * Runs the settings panel: a widget's listener copies the current settings, changes one value,
 * hands the copy to the settings system and redraws the widgets from the result. The first
 * activation clones the binding rows and wires the listeners before anything is refreshed.
 * Rebinding moves through two optional states: Rebind sets capture_, OnFrame waits for a control,
 * and Offer either stores it or, on a clash, sets swap_ until OnSwapYes or OnSwapNo answers. While
 * either is set, the panel holds the frame's keys for itself.
 */
#include "settings/SettingsPanel.h"

#include <cmath>
#include <fmt/format.h>

#include "core/SoundManager.h"
#include "menu/MenuPannel.h"
#include "platform/base/Log.h"
#include "platform/content/ContentError.h"
#include "platform/engine/Engine.h"
#include "platform/input/Gamepads.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiRequests.h"
#include "settings/SettingsSystem.h"

namespace sky {
namespace {

constexpr const char* kTemplate = "UI/SettingsPanel";
constexpr const char* kColumnNames[SettingsPanel::kColumns] = {"Key0", "Key1", "Pad0", "Pad1"};
// Open and close take a moment in the menu; over the pause screen game time stands still, so they are instant.
constexpr float kMenuFade = 0.25f;

// Columns 0 and 1 are the keyboard's slots, 2 and 3 the gamepad's: column 3 gives Gamepad here and
// slot 1 from ColumnSlot.
BindingDevice ColumnDevice(int column) { return column < Bindings::kSlots ? BindingDevice::Keyboard : BindingDevice::Gamepad; }
int ColumnSlot(int column) { return column % Bindings::kSlots; }

// An empty reference is skipped here and in Show, so a template that leaves out a label or page
// still works.
void SetText(const Ref<Text>& text, std::string value) {
  if (Text* t = text.Get()) t->text = std::move(value);
}

void Show(const Ref<Node>& node, bool on) {
  if (Node* n = node.Get()) n->SetActive(on);
}

// Rounds instead of truncating, so 0.5699 shows as 57% and not 56%.
std::string Percent(float v) { return fmt::format("{}%", static_cast<int>(std::lround(v * 100))); }
std::string Times(float v) { return fmt::format("{:.2f}x", v); }

void PlayButton() {
  if (SoundManager* sounds = SoundManager::instance.Get()) sounds->Play("button");
}

}  // namespace

SettingsSystem& SettingsPanel::System() { return GetEngine().System<SettingsSystem>(); }

void SettingsPanel::OnFirstActivated() {
  BasePanel::OnFirstActivated();
  // Rows come before Refresh, which writes the binding labels through cells_, and BuildRows is
  // what fills it.
  BuildRows();
  Wire();
  Refresh();
  ShowGame();
  Show(prompt, false);
}

void SettingsPanel::BuildRows() {
  // The flag is set before the references are checked, so a template without them logs its error
  // once and is not tried again.
  if (built_) return;
  built_ = true;
  Node* prototype = bindingRow.Get();
  Node* parent = bindingRows.Get();
  if (!prototype || !parent) {
    Log::Error("SettingsPanel on {}: bindingRow and bindingRows must be set", GetNode().Path());
    return;
  }
  const auto& actions = Bindings::Actions();
  for (int a = 0; a < static_cast<int>(actions.size()); ++a) {
    Node* row = GetEngine().Clone(*prototype, parent);
    row->SetName(actions[static_cast<std::size_t>(a)].id);
    row->SetActive(true);
    // Rows hang downwards from the parent's top: row 3 sits at y = -150.
    if (UiRect* rect = row->Get<UiRect>()) rect->anchoredPosition.y = -kRowHeight * static_cast<float>(a);
    if (Text* label = row->FindChild("Action") ? row->FindChild("Action")->Get<Text>() : nullptr) {
      label->text = actions[static_cast<std::size_t>(a)].label;
    }
    for (int c = 0; c < kColumns; ++c) {
      Node* cell = row->FindChild(kColumnNames[c]);
      Node* cellLabel = cell ? cell->FindChild("Label") : nullptr;
      // A missing cell still adds an empty reference, because RefreshBindings finds a cell by a *
      // kColumns + c; row 2, column 1 must be index 9.
      cells_.push_back(Ref<Text>(cellLabel ? cellLabel->Get<Text>() : nullptr));
      if (Button* button = cell ? cell->Get<Button>() : nullptr) {
        // The listener keeps a reference and looks the panel up on each click, so a click that
        // outlives the panel does nothing.
        Ref<SettingsPanel> self(this);
        button->onClick.AddListener([self, a, c] {
          if (SettingsPanel* p = self.Get()) p->Rebind(a, c);
        });
      }
    }
  }
}

// Must run only once, as OnFirstActivated does: a second call would add the listeners again, and
// one press of a step button would move its slider twice.
void SettingsPanel::Wire() {
  Ref<SettingsPanel> self(this);
  // Each widget writes one setting; widgets set from code (Refresh) do not write back.
  auto onToggle = [self](const Ref<Toggle>& toggle, auto write) {
    if (Toggle* t = toggle.Get()) {
      t->AddListener([self, write](bool on) {
        SettingsPanel* p = self.Get();
        if (!p || p->refreshing_) return;
        // Change takes the whole struct, so the edit starts from a copy of the current settings
        // and the other values carry through unchanged.
        PlayerSettings s = p->System().Settings();
        write(s, on);
        p->System().Change(s);
        p->Refresh();
      });
    }
  };
  auto onSlider = [self](const Ref<Slider>& slider, auto write) {
    if (Slider* sl = slider.Get()) {
      // The row's - and + buttons step the slider by a twentieth of its range (keys and gamepads reach them).
      if (Node* row = sl->GetNode().Parent()) {
        Ref<Slider> target(sl);
        for (auto [name, sign] : {std::pair{"Less", -1.0f}, std::pair{"More", 1.0f}}) {
          Node* n = row->FindChild(name);
          if (Button* b = n ? n->Get<Button>() : nullptr) {
            b->onClick.AddListener([target, sign] {
              // Goes through SetValue so that the slider's own listener, added below, stores the
              // result; a slider from 0 to 1 moves by 0.05 a press.
              if (Slider* s = target.Get()) s->SetValue(s->value + sign * (s->maxValue - s->minValue) / 20.0f);
            });
          }
        }
      }
      sl->AddListener([self, write](float v) {
        SettingsPanel* p = self.Get();
        if (!p || p->refreshing_) return;
        PlayerSettings s = p->System().Settings();
        write(s, v);
        p->System().Change(s);
        p->Refresh();
      });
    }
  };
  // Sound on or off is not a member of PlayerSettings, so it bypasses onToggle and goes to the
  // system by its own call.
  if (Toggle* t = sound.Get()) {
    t->AddListener([self](bool on) {
      SettingsPanel* p = self.Get();
      if (!p || p->refreshing_) return;
      p->System().SetSoundOn(on);
    });
  }
  onToggle(fullscreen, [](PlayerSettings& s, bool on) { s.fullscreen = on; });
  onToggle(invertVertical, [](PlayerSettings& s, bool on) { s.invertVertical = on; });
  // The widget shows the opposite of what is stored: ticked means pause on focus loss, so
  // keepPlayingUnfocused becomes false. Refresh inverts it again, and the two must stay in step.
  onToggle(pauseUnfocused, [](PlayerSettings& s, bool on) { s.keepPlayingUnfocused = !on; });
  onSlider(musicVolume, [](PlayerSettings& s, float v) { s.musicVolume = v; });
  onSlider(effectsVolume, [](PlayerSettings& s, float v) { s.effectsVolume = v; });
  onSlider(touchSize, [](PlayerSettings& s, float v) { s.touchControlSize = v; });
  onSlider(touchDeadZone, [](PlayerSettings& s, float v) { s.touchDeadZone = v; });
  onSlider(cameraSensitivity, [](PlayerSettings& s, float v) { s.cameraSensitivity = v; });
}

void SettingsPanel::Refresh() {
  // While this is set the listeners return early, so a widget that did notify could not start
  // another Change and Refresh from inside this one.
  refreshing_ = true;
  const PlayerSettings& s = System().Settings();
  auto setToggle = [](const Ref<Toggle>& t, bool on) {
    if (Toggle* toggle = t.Get()) toggle->SetIsOnWithoutNotify(on);
  };
  auto setSlider = [](const Ref<Slider>& sl, float v) {
    if (Slider* slider = sl.Get()) slider->SetValueWithoutNotify(v);
  };
  setToggle(sound, System().SoundOn());
  setToggle(fullscreen, s.fullscreen);
  setToggle(invertVertical, s.invertVertical);
  setToggle(pauseUnfocused, !s.keepPlayingUnfocused);
  setSlider(musicVolume, s.musicVolume);
  setSlider(effectsVolume, s.effectsVolume);
  setSlider(touchSize, s.touchControlSize);
  setSlider(touchDeadZone, s.touchDeadZone);
  setSlider(cameraSensitivity, s.cameraSensitivity);
  SetText(musicValue, Percent(s.musicVolume));
  SetText(effectsValue, Percent(s.effectsVolume));
  SetText(touchSizeValue, Percent(s.touchControlSize));
  SetText(touchDeadZoneValue, Percent(s.touchDeadZone));
  SetText(cameraSensitivityValue, Times(s.cameraSensitivity));
  // Automatic also names the level it currently resolves to, since the stored -1 has no level name
  // of its own.
  SetText(qualityText, s.quality == PlayerSettings::kAutomaticQuality
                           ? fmt::format("Automatic ({})", RenderSystem::QualityLevelName(System().AutomaticQuality()))
                           : RenderSystem::QualityLevelName(s.quality));
  refreshing_ = false;
  RefreshBindings();
}

void SettingsPanel::RefreshBindings() {
  const int actions = static_cast<int>(Bindings::Actions().size());
  for (int a = 0; a < actions; ++a) {
    for (int c = 0; c < kColumns; ++c) {
      const std::size_t i = static_cast<std::size_t>(a * kColumns + c);
      // When BuildRows gave up for want of its references, cells_ is empty and there is nothing to
      // draw.
      if (i >= cells_.size()) continue;
      SetText(cells_[i], CellText(a, c));
      // The cell waiting for its new control stands out.
      const bool waiting = capture_ && capture_->action == a && capture_->device == ColumnDevice(c) &&
                           capture_->slot == ColumnSlot(c);
      // The label is a child of the cell, so the background image to recolour is on the label's
      // parent.
      Text* label = cells_[i].Get();
      Image* back = label && label->GetNode().Parent() ? label->GetNode().Parent()->Get<Image>() : nullptr;
      if (back) back->sprite.name = waiting ? "button_yellow" : "button_blue";
    }
  }
  std::string pads;
  for (const input::GamepadInfo& pad : input::ConnectedGamepads()) {
    pads += pads.empty() ? "" : ", ";
    pads += pad.mapped ? pad.name : pad.name + " (no mapping)";
  }
  SetText(gamepadText, pads.empty() ? "No gamepad connected" : "Gamepad: " + pads);
  // During a swap question capture_ is still set, so the hint would go on asking for a key; it is
  // left alone and the prompt does the asking.
  if (swap_) return;
  SetText(hintText, capture_ ? (capture_->device == BindingDevice::Keyboard
                                    ? "Press the new key (Escape: cancel, Backspace: clear)"
                                    : "Press the new gamepad button or push a stick (Escape: cancel, Backspace: clear)")
                             : "Click a cell to change it");
}

std::string SettingsPanel::CellText(int action, int column) const {
  // The waiting cell shows dots in place of its old control, which stays bound until a new one is
  // accepted.
  if (capture_ && capture_->action == action && capture_->device == ColumnDevice(column) &&
      capture_->slot == ColumnSlot(column)) {
    return "...";
  }
  const SettingsSystem* settings = GetEngine().FindSystem<SettingsSystem>();
  if (!settings) return "-";
  return settings->GetBindings().Get(action, ColumnDevice(column), ColumnSlot(column)).Label();
}

void SettingsPanel::Open() {
  fadeTime = GetEngine().GetTime().TimeScale() > 0 ? kMenuFade : 0.0f;
  System().SetPanelOpen(true);
  // On the first opening the rows do not exist yet, and OnFirstActivated does the refresh after
  // building them; later openings pick up changes made meanwhile here.
  if (built_) Refresh();
  BasePanel::Open();
}

void SettingsPanel::Close() {
  fadeTime = GetEngine().GetTime().TimeScale() > 0 ? kMenuFade : 0.0f;
  // Drops an unfinished rebinding or swap with nothing changed, so the panel does not reopen still
  // waiting for a key.
  capture_.reset();
  swap_.reset();
  Show(prompt, false);
  System().SetPanelOpen(false);
  BasePanel::Close();
}

void SettingsPanel::OnDisabled() {
  // Covers being disabled while still active, so the system learns that the panel is gone even
  // when Close did not run.
  if (SettingsSystem* s = GetEngine().FindSystem<SettingsSystem>(); s && active) s->SetPanelOpen(false);
}

void SettingsPanel::OnCloseButton() {
  PlayButton();
  MenuPannel* nav = MenuPannel::instance.Get();
  // RemoveQueue is not told which panel to remove, so it is called only when this one is on top of
  // the stack.
  if (nav && nav->Top() == this) {
    nav->RemoveQueue();
  } else {
    Close();
  }
}

void SettingsPanel::ShowGame() {
  // Leaving the controls page ends the wait; otherwise the next key would be bound to a cell the
  // player no longer sees.
  capture_.reset();
  Show(gamePage, true);
  Show(controlsPage, false);
  Show(gameTab, true);
  Show(controlsTab, false);
}

void SettingsPanel::ShowControls() {
  Show(gamePage, false);
  Show(controlsPage, true);
  Show(gameTab, false);
  Show(controlsTab, true);
  // ShowGame drops a capture without redrawing its cell, so the cells are brought up to date here,
  // along with the list of gamepads.
  RefreshBindings();
}

// Steps past either end are absorbed by the clamp: down from -1 gives -2, which goes back to -1,
// and the highest level stays where it is.
void SettingsPanel::ChangeQuality(int step) {
  PlayerSettings s = System().Settings();
  // Automatic comes before Very Low: the buttons walk -1, 0, 1 .. 5.
  s.quality = std::clamp(s.quality + step, PlayerSettings::kAutomaticQuality, RenderSystem::QualityLevelCount() - 1);
  System().Change(s);
  Refresh();
}

void SettingsPanel::QualityDown() { ChangeQuality(-1); }
void SettingsPanel::QualityUp() { ChangeQuality(+1); }

void SettingsPanel::ResetAll() {
  PlayButton();
  capture_.reset();
  System().ResetToDefaults();
  Refresh();
}

// Touches the bindings only, so redrawing the cells is enough; ResetAll needs the full Refresh.
void SettingsPanel::ResetControls() {
  PlayButton();
  capture_.reset();
  System().ResetBindings();
  RefreshBindings();
}

void SettingsPanel::Rebind(int action, int column) {
  // Refused while a swap question is open, because its answer applies to the cell already chosen.
  // During a plain wait, clicking another cell moves the wait there.
  if (swap_ || action < 0 || action >= static_cast<int>(Bindings::Actions().size()) || column < 0 || column >= kColumns) return;
  capture_ = Bindings::Place{action, ColumnDevice(column), ColumnSlot(column)};
  RefreshBindings();
}

void SettingsPanel::OnFrame() {
  if (!active) return;
  if (!capture_ && !swap_) {
    // The pause key or Escape leave the panel, as its close button does; in the menu its own back key does
    // that through the panel stack.
    const InputState& in = GetEngine().System<InputSystem>().State();
    const MenuPannel* nav = MenuPannel::instance.Get();
    const bool menuGoesBack = nav && nav->Top() == this;
    if (!menuGoesBack && (in.GetButtonDown("Pause") || in.GetButtonDown("Cancel"))) OnCloseButton();
    return;
  }
  // Waiting for a key, or for the answer to a swap: this frame's keys are ours, also the one that ends the wait.
  GetEngine().System<UiRequests>().HoldKeysThrough(GetEngine().GetTime().FrameCount());
  // Tested before the capture, since Offer leaves capture_ set while the question is open; the key
  // that answers would otherwise be offered as a new binding.
  if (swap_) {
    // The question takes Return / pad A for yes and Escape / pad B for no, as its buttons do.
    const InputState& in = GetEngine().System<InputSystem>().State();
    if (in.GetButtonDown("Submit")) {
      OnSwapYes();
    } else if (in.GetButtonDown("Cancel")) {
      OnSwapNo();
    }
    return;
  }
  const std::optional<Control> pressed = GetEngine().System<InputSystem>().State().PressedControl();
  if (!pressed) return;
  // Escape and Backspace are handled before the device check, so they also cancel or clear a
  // gamepad cell. Neither can therefore be bound from this panel.
  if (*pressed == Control::OfKey(Key::Escape)) {
    capture_.reset();
    RefreshBindings();
    return;
  }
  if (*pressed == Control::OfKey(Key::Backspace)) {
    Bindings b = System().GetBindings();
    // The place is read from capture_ here, so the reset has to come after it.
    b.Clear(capture_->action, capture_->device, capture_->slot);
    capture_.reset();
    System().ChangeBindings(b);
    RefreshBindings();
    return;
  }
  // The other device's controls, and keys the window keeps, are not for this cell.
  if ((capture_->device == BindingDevice::Keyboard) != pressed->IsKeyboard()) return;
  // A press that is turned down leaves capture_ set, and the cell goes on waiting for the next
  // one.
  if (pressed->IsKeyboard() && IsReservedKey(static_cast<Key>(pressed->code))) return;
  Offer(*pressed);
}

void SettingsPanel::Offer(Control control) {
  // Needs capture_ to be set. The place is copied because capture_ is reset below, before the last
  // use of the bindings is done.
  const Bindings::Place target = *capture_;
  const Bindings& current = System().GetBindings();
  if (const auto other = current.FindClash(target, control)) {
    // Nothing is rebound yet: the control is kept with both places until the player answers, and
    // capture_ stays set so the cell remains highlighted.
    swap_ = Swap{target, *other, control};
    const auto& actions = Bindings::Actions();
    SetText(promptText, fmt::format("{} is already \"{}\". Swap the two?", control.Label(),
                                    actions[static_cast<std::size_t>(other->action)].label));
    Show(prompt, true);
    return;
  }
  Bindings b = current;
  b.Set(target.action, target.device, target.slot, control);
  capture_.reset();
  System().ChangeBindings(b);
  RefreshBindings();
}

void SettingsPanel::OnSwapYes() {
  // Both the prompt's button and the Submit key lead here; once one has cleared swap_, a second
  // call finds nothing to do.
  if (!swap_) return;
  PlayButton();
  Bindings b = System().GetBindings();
  // Reads the target and control out of swap_, so it must come before the reset.
  b.SwapInto(swap_->target, swap_->control);
  swap_.reset();
  capture_.reset();
  Show(prompt, false);
  System().ChangeBindings(b);
  RefreshBindings();
}

void SettingsPanel::OnSwapNo() {
  if (!swap_) return;
  PlayButton();
  swap_.reset();
  // A refusal ends the wait too: the bindings stay as they were, and the cell must be clicked
  // again to try another control.
  capture_.reset();
  Show(prompt, false);
  RefreshBindings();
}

SettingsPanel* SpawnSettingsPanel(Engine& engine) {
  // A content error becomes a logged null, which OpenSettingsPanel passes on to its caller; other
  // exceptions are not caught here.
  try {
    Node* root = engine.Spawn(engine.GetTemplate(kTemplate));
    SettingsPanel* panel = root ? root->Get<SettingsPanel>() : nullptr;
    if (!panel) Log::Error("settings: template {} has no SettingsPanel on its root", kTemplate);
    return panel;
  } catch (const ContentError& e) {
    Log::Error("settings: cannot make the settings panel: {}", e.what());
    return nullptr;
  }
}

SettingsPanel* OpenSettingsPanel(Engine& engine) {
  SettingsPanel* panel = engine.FindObjectOfType<SettingsPanel>(true);
  // Spawns only when no panel was found, so opening again reuses the one whose rows and listeners
  // are already built.
  if (!panel) panel = SpawnSettingsPanel(engine);
  if (panel) panel->Open();
  return panel;
}

}  // namespace sky
