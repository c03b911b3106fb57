/*
 * Keeps two keyboard and two gamepad controls for each action of a fixed table and turns them into
 * the InputMap used for input. Defaults fills the entries, Load lays saved text over them through
 * Control::Parse and Set, and SwapInto changes one slot while moving a clashing control out of the
 * way. ToInputMap then rebuilds the axes and buttons the table names, and Save writes the slots
 * back by Control::Name. Entries run parallel to Actions(), so one index serves both, and Name and
 * Parse must stay inverse to each other.
 */
#include "platform/input/Bindings.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

#include "platform/base/Prefs.h"

namespace sky {
namespace {

// Names in enum order; stored in the preferences, so they never change once shipped.
constexpr std::array<const char*, kKeyCount> kKeyNames = {
    "Unknown", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "F1", "F2", "F3", "F4", "F5",
    "F6", "F7", "F8", "F9", "F10", "F11", "F12", "Space", "Return", "Escape", "Tab", "Backspace", "Left", "Right",
    "Up", "Down", "PageUp", "PageDown", "Home", "End", "LeftShift", "RightShift", "LeftCtrl", "RightCtrl",
    "LeftAlt", "RightAlt"};
// Indexed by the enum value, so the order must match PadButton. Control::Label also needs the
// D-pad names to come last and to start with the four letters it cuts off.
constexpr std::array<const char*, kPadButtonCount> kButtonNames = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder", "RightShoulder",
    "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};
constexpr std::array<const char*, kPadAxisCount> kAxisNames = {"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger",
                                                               "RightTrigger"};
// Tells pad controls from keys in saved text: "A" is the key, "PadA" the button.
constexpr std::string_view kPadPrefix = "Pad";

// "LeftShift" -> "Left Shift".
std::string Words(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // A space goes only between a lower-case and an upper-case letter, so "PageUp" becomes "Page
    // Up" while "F10" stays whole.
    if (i > 0 && std::isupper(static_cast<unsigned char>(name[i])) &&
        std::islower(static_cast<unsigned char>(name[i - 1]))) {
      out += ' ';
    }
    out += name[i];
  }
  return out;
}

// The words are views into the text, which must outlive them. Repeated, leading and trailing
// spaces yield no empty words.
std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ') ++j;
    if (j > i) words.push_back(text.substr(i, j - i));
    i = j;
  }
  return words;
}

// The action id is part of the preference name, as in "input.keys.Cargo", so renaming an id cuts
// it off from its saved value.
std::string KeyPref(const BindableAction& a) { return fmt::format("input.keys.{}", a.id); }
std::string PadPref(const BindableAction& a) { return fmt::format("input.pad.{}", a.id); }

}  // namespace

// Set refuses these keys. Unknown is among them so that a missing key cannot pass for a binding.
bool IsReservedKey(Key key) { return key == Key::F3 || key == Key::F11 || key == Key::Unknown; }

// The form used in preferences, which Parse reads back. The code must be a valid value of its
// enum, since it indexes the name table directly.
std::string Control::Name() const {
  switch (kind) {
    case Kind::Key: return kKeyNames[static_cast<std::size_t>(code)];
    case Kind::PadButton: return fmt::format("{}{}", kPadPrefix, kButtonNames[static_cast<std::size_t>(code)]);
    case Kind::PadAxis:
      // The sign tells the two halves of an axis apart: LeftX with sign -1 is "PadLeftX-".
      return fmt::format("{}{}{}", kPadPrefix, kAxisNames[static_cast<std::size_t>(code)], sign < 0 ? '-' : '+');
    case Kind::None: break;
  }
  return "-";
}

// Text for people to read; unlike Name, it is not meant for Parse.
std::string Control::Label() const {
  switch (kind) {
    case Kind::Key: return Words(kKeyNames[static_cast<std::size_t>(code)]);
    case Kind::PadButton: {
      const auto b = static_cast<PadButton>(code);
      // Skips the four letters of "Dpad", so "DpadUp" reads "D-pad Up". The comparison relies on
      // the D-pad buttons being the last in the enum.
      if (b >= PadButton::DpadUp) return "D-pad " + Words(kButtonNames[static_cast<std::size_t>(code)] + 4);
      // Short names as printed on most pads, so they fit a cell.
      if (b == PadButton::LeftShoulder) return "Pad LB";
      if (b == PadButton::RightShoulder) return "Pad RB";
      if (b == PadButton::LeftStick) return "Pad LS";
      if (b == PadButton::RightStick) return "Pad RS";
      return "Pad " + Words(kButtonNames[static_cast<std::size_t>(code)]);
    }
    case Kind::PadAxis: {
      const auto a = static_cast<PadAxis>(code);
      switch (a) {
        case PadAxis::LeftX: return sign > 0 ? "Left stick right" : "Left stick left";
        case PadAxis::LeftY: return sign > 0 ? "Left stick up" : "Left stick down";
        case PadAxis::RightX: return sign > 0 ? "Right stick right" : "Right stick left";
        case PadAxis::RightY: return sign > 0 ? "Right stick up" : "Right stick down";
        // A trigger moves in one direction only, so its label leaves out the sign.
        case PadAxis::LeftTrigger: return "Left trigger";
        case PadAxis::RightTrigger: return "Right trigger";
        case PadAxis::Count: break;
      }
      break;
    }
    case Kind::None: break;
  }
  return "-";
}

// Reads what Name writes. "-" gives an empty control, which is a valid result; nullopt means the
// name is unknown.
std::optional<Control> Control::Parse(std::string_view name) {
  if (name == "-") return Control{};
  // The size check keeps a bare "Pad" out, for which back() below would be called on an empty
  // view.
  if (name.starts_with(kPadPrefix) && name.size() > kPadPrefix.size()) {
    std::string_view rest = name.substr(kPadPrefix.size());
    for (std::size_t b = 0; b < kPadButtonCount; ++b) {
      if (rest == kButtonNames[b]) return OfButton(static_cast<PadButton>(b));
    }
    const char last = rest.back();
    if (last == '+' || last == '-') {
      rest.remove_suffix(1);
      for (std::size_t a = 0; a < kPadAxisCount; ++a) {
        // "PadLeftX-" matches no button as "LeftX-"; with the sign cut off it matches LeftX and
        // gives sign -1.
        if (rest == kAxisNames[a]) return OfAxis(static_cast<PadAxis>(a), last == '-' ? -1 : 1);
      }
    }
  }
  // Starts at 1 so that "Unknown" does not parse as a key.
  for (std::size_t k = 1; k < kKeyCount; ++k) {
    if (name == kKeyNames[k]) return OfKey(static_cast<Key>(k));
  }
  return std::nullopt;
}

const std::vector<BindableAction>& Bindings::Actions() {
  // Each row holds the id, the label, then either an axis with a direction or a list of button
  // names. Two rows may share an axis, as Horizontal+ and Horizontal- do, while throttle and
  // deThrottle are separate axes that both count upwards.
  static const std::vector<BindableAction> actions = {
      {"Horizontal+", "Turn right", "Horizontal", +1, {}},
      {"Horizontal-", "Turn left", "Horizontal", -1, {}},
      {"Vertical+", "Forward", "Vertical", +1, {}},
      {"Vertical-", "Back", "Vertical", -1, {}},
      {"throttle", "Climb", "throttle", +1, {}},
      {"deThrottle", "Sink", "deThrottle", +1, {}},
      {"Engine", "Engine on/off", nullptr, 0, {"Engine"}},
      {"Cargo", "Cargo hook", nullptr, 0, {"Cargo"}},
      // The spray key also sets off the tree blast, which reads "Fire1".
      {"Spray", "Spray water", nullptr, 0, {"Spray", "Fire1"}},
      {"Camera", "Camera", nullptr, 0, {"Camera"}},
      {"Pause", "Pause", nullptr, 0, {"Pause"}},
  };
  return actions;
}

// Gives -1 for an unknown id, which Get and Set take as out of range.
int Bindings::ActionIndex(std::string_view id) {
  const auto& actions = Actions();
  for (std::size_t i = 0; i < actions.size(); ++i) {
    if (id == actions[i].id) return static_cast<int>(i);
  }
  return -1;
}

Bindings Bindings::Defaults() {
  Bindings b;
  b.entries_.resize(Actions().size());
  // The index is used unchecked here and in the pad helper, so the ids below must match the table
  // exactly. Key::Unknown as the second key leaves that slot empty.
  auto keys = [&](const char* id, Key first, Key second) {
    b.entries_[static_cast<std::size_t>(ActionIndex(id))].keys = {Control::OfKey(first),
                                                                  second == Key::Unknown ? Control{} : Control::OfKey(second)};
  };
  auto pad = [&](const char* id, Control first, Control second) {
    b.entries_[static_cast<std::size_t>(ActionIndex(id))].pad = {first, second};
  };
  keys("Horizontal+", Key::D, Key::Right);
  keys("Horizontal-", Key::A, Key::Left);
  keys("Vertical+", Key::W, Key::Up);
  keys("Vertical-", Key::S, Key::Down);
  keys("throttle", Key::Space, Key::E);
  keys("deThrottle", Key::LeftShift, Key::Q);
  keys("Engine", Key::R, Key::Unknown);
  keys("Cargo", Key::C, Key::Unknown);
  keys("Spray", Key::F, Key::Unknown);
  keys("Camera", Key::V, Key::Unknown);
  keys("Pause", Key::P, Key::Escape);
  // The two directions of the stick are separate controls, so each can be bound on its own.
  pad("Horizontal+", Control::OfAxis(PadAxis::LeftX, +1), Control::OfButton(PadButton::DpadRight));
  pad("Horizontal-", Control::OfAxis(PadAxis::LeftX, -1), Control::OfButton(PadButton::DpadLeft));
  pad("Vertical+", Control::OfAxis(PadAxis::LeftY, +1), Control::OfButton(PadButton::DpadUp));
  pad("Vertical-", Control::OfAxis(PadAxis::LeftY, -1), Control::OfButton(PadButton::DpadDown));
  pad("throttle", Control::OfAxis(PadAxis::RightTrigger, +1), Control::OfButton(PadButton::RightShoulder));
  pad("deThrottle", Control::OfAxis(PadAxis::LeftTrigger, +1), Control::OfButton(PadButton::LeftShoulder));
  pad("Engine", Control::OfButton(PadButton::Y), {});
  pad("Cargo", Control::OfButton(PadButton::B), {});
  pad("Spray", Control::OfButton(PadButton::X), {});
  pad("Camera", Control::OfButton(PadButton::Back), {});
  pad("Pause", Control::OfButton(PadButton::Start), {});
  return b;
}

const Control& Bindings::Get(int action, BindingDevice device, int slot) const {
  // An index out of range yields this shared empty control, so callers can ask for any place
  // without checking first.
  static const Control kNone{};
  if (action < 0 || action >= static_cast<int>(entries_.size()) || slot < 0 || slot >= kSlots) return kNone;
  const Entry& e = entries_[static_cast<std::size_t>(action)];
  return (device == BindingDevice::Keyboard ? e.keys : e.pad)[static_cast<std::size_t>(slot)];
}

// Unlike Get, this does not check its indexes; the place must come from a checked call or from
// FindClash.
Control& Bindings::At(Place p) {
  Entry& e = entries_[static_cast<std::size_t>(p.action)];
  return (p.device == BindingDevice::Keyboard ? e.keys : e.pad)[static_cast<std::size_t>(p.slot)];
}

// An empty control clears a slot and is accepted on both devices. Others must belong to the slot's
// device. Set does not look for duplicates; SwapInto does that.
bool Bindings::Set(int action, BindingDevice device, int slot, Control control) {
  if (action < 0 || action >= static_cast<int>(entries_.size()) || slot < 0 || slot >= kSlots) return false;
  if (!control.IsNone()) {
    if ((device == BindingDevice::Keyboard) != control.IsKeyboard()) return false;
    if (control.IsKeyboard() && IsReservedKey(static_cast<Key>(control.code))) return false;
  }
  At({action, device, slot}) = control;
  return true;
}

// Searches both devices and returns the first other place holding the same control. Empty controls
// never clash, as many slots may be empty.
std::optional<Bindings::Place> Bindings::FindClash(Place target, Control control) const {
  if (control.IsNone()) return std::nullopt;
  for (int a = 0; a < static_cast<int>(entries_.size()); ++a) {
    for (BindingDevice d : {BindingDevice::Keyboard, BindingDevice::Gamepad}) {
      for (int s = 0; s < kSlots; ++s) {
        const Place p{a, d, s};
        if (p != target && Get(a, d, s) == control) return p;
      }
    }
  }
  return std::nullopt;
}

void Bindings::SwapInto(Place target, Control control) {
  if (target.action < 0 || target.action >= static_cast<int>(entries_.size())) return;
  const Control old = Get(target.action, target.device, target.slot);
  // The clashing slot receives what the target held. With Cargo on C and Spray on F, putting F on
  // Cargo moves C to Spray; if the target was empty, the other slot ends up empty.
  if (auto clash = FindClash(target, control)) At(*clash) = old;
  Set(target.action, target.device, target.slot, control);
}

// Works on a copy of the base layout. Axes and buttons that the action table does not name pass
// through unchanged.
InputMap Bindings::ToInputMap(const InputMap& base, bool invertVertical) const {
  InputMap map = base;
  const auto& actions = Actions();
  // Finds the axis or appends a new one. A later append may move the vector's storage, so the
  // reference is only for use right after the call.
  auto axisFor = [&map](const char* name) -> AxisBinding& {
    for (AxisBinding& a : map.axes) {
      if (a.name == name) return a;
    }
    AxisBinding fresh;
    fresh.name = name;
    return map.axes.emplace_back(std::move(fresh));
  };
  // The remappable names start empty so nothing of the base layout survives a remap.
  for (const BindableAction& a : actions) {
    if (a.axis) {
      AxisBinding& axis = axisFor(a.axis);
      AxisBinding fresh;
      fresh.name = a.axis;
      // The dead zone is the one setting carried over from the base; the rest returns to the
      // AxisBinding defaults.
      fresh.deadZone = axis.deadZone;
      axis = std::move(fresh);
    }
    for (const char* name : a.buttons) std::erase_if(map.buttons, [name](const ButtonBinding& b) { return b.name == name; });
  }
  // Filling is a second pass because actions share axes: clearing Horizontal when Horizontal-
  // comes up would wipe the keys that Horizontal+ had just added.
  for (std::size_t i = 0; i < actions.size(); ++i) {
    const BindableAction& a = actions[i];
    const Entry& e = entries_[i];
    if (a.axis) {
      AxisBinding& axis = axisFor(a.axis);
      for (const Control& c : e.keys) {
        // The action's direction picks the list: D on Horizontal+ goes to the positive keys, A on
        // Horizontal- to the negative ones.
        if (c.IsKeyboard()) (a.direction > 0 ? axis.positiveKeys : axis.negativeKeys).push_back(static_cast<Key>(c.code));
      }
      for (const Control& c : e.pad) {
        if (c.kind == Control::Kind::PadButton) {
          (a.direction > 0 ? axis.positiveButtons : axis.negativeButtons).push_back(static_cast<PadButton>(c.code));
        } else if (c.kind == Control::Kind::PadAxis) {
          // The sign says which half of the stick is meant, and the direction which way the action
          // counts. By default Horizontal- adds {LeftX, -1, -1}, and deThrottle adds {LeftTrigger,
          // +1, +1}.
          axis.padHalfAxes.push_back({static_cast<PadAxis>(c.code), c.sign, static_cast<float>(a.direction)});
        }
      }
      if (std::string_view(a.axis) == "Vertical") axis.invert = invertVertical;
      continue;
    }
    // Each name gets its own binding with the same controls, so one press of the Spray key sets
    // both "Spray" and "Fire1".
    for (const char* name : a.buttons) {
      ButtonBinding button;
      button.name = name;
      for (const Control& c : e.keys) {
        if (c.IsKeyboard()) button.keys.push_back(static_cast<Key>(c.code));
      }
      for (const Control& c : e.pad) {
        if (c.kind == Control::Kind::PadButton) button.padButtons.push_back(static_cast<PadButton>(c.code));
      }
      map.buttons.push_back(std::move(button));
    }
  }
  return map;
}

void Bindings::Save(Prefs& prefs) const {
  const auto& actions = Actions();
  for (std::size_t i = 0; i < actions.size(); ++i) {
    // Both slots are written, with "-" for an empty one, so a control keeps its slot when read
    // back: Engine's default keys become "R -".
    auto join = [](const Slots& slots) { return slots[0].Name() + " " + slots[1].Name(); };
    prefs.SetString(KeyPref(actions[i]), join(entries_[i].keys));
    prefs.SetString(PadPref(actions[i]), join(entries_[i].pad));
  }
}

Bindings Bindings::Load(const Prefs& prefs, std::vector<std::string>* warnings) {
  // Starting from the defaults, each action and device is judged separately, so one bad entry does
  // not cost the player the others.
  Bindings b = Defaults();
  const auto& actions = Actions();
  for (std::size_t i = 0; i < actions.size(); ++i) {
    for (BindingDevice device : {BindingDevice::Keyboard, BindingDevice::Gamepad}) {
      const std::string key = device == BindingDevice::Keyboard ? KeyPref(actions[i]) : PadPref(actions[i]);
      if (!prefs.Has(key)) continue;
      const std::string text = prefs.GetString(key);
      const std::vector<std::string_view> words = SplitWords(text);
      // The words are tried on a copy, so a list that fails halfway leaves no trace. For "W F3"
      // the W is accepted, F3 is refused as reserved, and both slots keep their defaults.
      Bindings trial = b;
      bool ok = words.size() <= static_cast<std::size_t>(kSlots);
      for (int s = 0; ok && s < kSlots; ++s) {
        // A missing second word means an empty slot, not the default: "R" alone gives R and
        // nothing.
        std::optional<Control> c = static_cast<std::size_t>(s) < words.size() ? Control::Parse(words[static_cast<std::size_t>(s)]) : Control{};
        ok = c && trial.Set(static_cast<int>(i), device, s, *c);
      }
      if (ok) {
        b = std::move(trial);
      } else if (warnings) {
        warnings->push_back(fmt::format("preference {} = '{}' is not a list of up to {} {} controls; using the default",
                                        key, text, kSlots, device == BindingDevice::Keyboard ? "keyboard" : "gamepad"));
      }
    }
  }
  return b;
}

// With the entries gone, a later Load falls back to the defaults. The Bindings object in use is
// not changed.
void Bindings::DeleteSaved(Prefs& prefs) {
  for (const BindableAction& a : Actions()) {
    prefs.Delete(KeyPref(a));
    prefs.Delete(PadPref(a));
  }
}

std::string Bindings::Describe() const {
  std::string out;
  const auto& actions = Actions();
  for (std::size_t i = 0; i < actions.size(); ++i) {
    // Empty slots are left out, and "-" appears only when both are empty. Engine's defaults show
    // as "R" and "Pad Y".
    auto list = [](const Slots& slots) {
      std::string s;
      for (const Control& c : slots) {
        if (c.IsNone()) continue;
        if (!s.empty()) s += ", ";
        s += c.Label();
      }
      return s.empty() ? std::string("-") : s;
    };
    // The widths are minimums that line up the columns; a longer text is not cut but pushes the
    // rest to the right.
    out += fmt::format("  {:<16} {:<24} {}\n", actions[i].label, list(entries_[i].keys), list(entries_[i].pad));
  }
  return out;
}

}  // namespace sky
