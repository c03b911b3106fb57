// The player's bindings: which keys and gamepad controls drive each remappable action (the four flight axes,
// each split into its directions, and the engine, cargo, spray, camera and pause buttons). Kept in the
// preferences, turned into the InputMap the input state reads, and changed one slot at a time by pressing the
// new key or button (a clash with another action is reported so the caller can ask before swapping).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputCodes.h"
#include "platform/input/InputMap.h"

namespace sky {

class Prefs;

// One bindable control: a key, a gamepad button, or one direction of a gamepad axis (a stick pushed one way,
// a trigger pressed).
struct Control {
  enum class Kind { None, Key, PadButton, PadAxis };
  Kind kind = Kind::None;
  int code = 0;
  int sign = 1;  // PadAxis: +1 the positive half (right, up, pressed), -1 the negative half

  static Control OfKey(Key k) { return {Kind::Key, static_cast<int>(k), 1}; }
  static Control OfButton(PadButton b) { return {Kind::PadButton, static_cast<int>(b), 1}; }
  static Control OfAxis(PadAxis a, int sign) { return {Kind::PadAxis, static_cast<int>(a), sign < 0 ? -1 : 1}; }

  bool IsNone() const { return kind == Kind::None; }
  bool IsKeyboard() const { return kind == Kind::Key; }
  bool IsGamepad() const { return kind == Kind::PadButton || kind == Kind::PadAxis; }
  // The stored name: "W", "LeftShift", "PadA", "PadLeftX+", "-" for none.
  std::string Name() const;
  // What the settings screen shows: "W", "Left Shift", "Pad A", "Left stick right", "-".
  std::string Label() const;
  // Parses a stored name; nullopt for a name we do not know.
  static std::optional<Control> Parse(std::string_view name);

  friend bool operator==(const Control&, const Control&) = default;
};

// A remappable action: one direction of a named axis, or a named button.
struct BindableAction {
  const char* id;        // preference key part and what tests name: "Horizontal+", "Engine"
  const char* label;     // shown on the settings screen
  const char* axis;      // the named axis it drives (null for a button)
  int direction;         // +1 / -1 along the axis (0 for a button)
  std::vector<const char*> buttons;  // the named buttons it holds (a button action)
};

enum class BindingDevice { Keyboard, Gamepad };

class Bindings {
 public:
  static constexpr int kSlots = 2;  // a primary and an alternate control per device

  static const std::vector<BindableAction>& Actions();
  static int ActionIndex(std::string_view id);  // -1 when unknown

  // Flies with the keyboard alone: WASD or the arrows steer, Space/E climbs, Left Shift/Q sinks, R engine,
  // C cargo, F spray, V camera, P or Escape pause; the gamepad's left stick steers and its triggers climb
  // and sink.
  static Bindings Defaults();

  const Control& Get(int action, BindingDevice device, int slot) const;
  // Sets one slot (no clash check). A control of the other device, or a reserved key (F3, F11), is refused.
  bool Set(int action, BindingDevice device, int slot, Control control);
  void Clear(int action, BindingDevice device, int slot) { Set(action, device, slot, Control{}); }

  struct Place {
    int action = -1;
    BindingDevice device = BindingDevice::Keyboard;
    int slot = 0;
    friend bool operator==(const Place&, const Place&) = default;
  };
  // Another slot that holds `control` already, if any.
  std::optional<Place> FindClash(Place target, Control control) const;
  // Binds `control` at `target`; the slot that held it before (if any) takes target's old control.
  void SwapInto(Place target, Control control);

  // The input map: `base` with the remappable axes and buttons replaced by these bindings; the vertical axis
  // reads the other way round when `invertVertical`.
  InputMap ToInputMap(const InputMap& base, bool invertVertical) const;

  // Preferences: "input.keys.<id>" and "input.pad.<id>", space-separated control names. A missing entry keeps
  // the default; an unknown name is reported in `warnings` and that device's defaults are kept for the action.
  void Save(Prefs& prefs) const;
  static Bindings Load(const Prefs& prefs, std::vector<std::string>* warnings = nullptr);
  static void DeleteSaved(Prefs& prefs);

  // The table for --help and the README: one line per action.
  std::string Describe() const;

  friend bool operator==(const Bindings&, const Bindings&) = default;

 private:
  using Slots = std::array<Control, kSlots>;
  struct Entry {
    Slots keys;
    Slots pad;
    friend bool operator==(const Entry&, const Entry&) = default;
  };
  Control& At(Place p);
  std::vector<Entry> entries_;
};

// Keys the front end keeps for itself and that cannot be bound.
bool IsReservedKey(Key key);

}  // namespace sky
