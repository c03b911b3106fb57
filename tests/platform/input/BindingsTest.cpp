// The player's bindings: kept in the preferences, turned into the input map, remapped with clash swaps.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Prefs.h"
#include "platform/input/Bindings.h"
#include "platform/input/InputState.h"

namespace sky {
namespace {

// The id under which the tests add a gamepad. Its events must carry the same id.
constexpr int kPad = 3;
using enum BindingDevice;

int A(const char* id) {
  const int index = Bindings::ActionIndex(id);
  // This is an EXPECT because gtest's ASSERT macros return without a value, which a function
  // returning int does not allow. With an unknown id the failure is recorded and the negative
  // index is still returned.
  EXPECT_GE(index, 0) << id;
  return index;
}

// Builds input the way the game would see these bindings: they are laid over the default map, and
// a gamepad is already connected so that pad events count.
InputState StateWith(const Bindings& b, bool invertVertical = false) {
  InputState input(b.ToInputMap(DefaultInputMap(), invertVertical));
  input.PadAdded(kPad);
  return input;
}

std::filesystem::path PrefsFile(const char* name) {
  const auto folder = std::filesystem::temp_directory_path() / "skyhook_bindings_test";
  std::filesystem::create_directories(folder);
  const auto file = folder / name;
  // Deletes what an earlier run left behind, so a test cannot pass on old data. Removing a file
  // that does not exist is not an error.
  std::filesystem::remove(file);
  return file;
}

TEST(Bindings, ControlNamesRoundTripAndUnknownNamesAreRefused) {
  // Starts with the empty control, which must survive the round trip as well. An empty string is
  // refused below, so "nothing bound" has a written name of its own.
  std::vector<Control> all = {Control{}};
  for (int k = 1; k < static_cast<int>(kKeyCount); ++k) all.push_back(Control::OfKey(static_cast<Key>(k)));
  for (int b = 0; b < static_cast<int>(kPadButtonCount); ++b) all.push_back(Control::OfButton(static_cast<PadButton>(b)));
  for (int a = 0; a < static_cast<int>(kPadAxisCount); ++a) {
    // Each direction of an axis is a control in its own right, because an action such as turning
    // left uses only one half of a stick.
    all.push_back(Control::OfAxis(static_cast<PadAxis>(a), +1));
    all.push_back(Control::OfAxis(static_cast<PadAxis>(a), -1));
  }
  for (const Control& c : all) {
    const auto parsed = Control::Parse(c.Name());
    ASSERT_TRUE(parsed) << c.Name();
    EXPECT_EQ(*parsed, c) << c.Name();
    EXPECT_FALSE(c.Label().empty()) << c.Name();
  }
  // Names are matched exactly: "w" has the wrong case, "Shift" does not say which side, and
  // "PadLeftX" lacks a direction.
  for (const char* bad : {"", "Shift", "PadLeftX", "PadZ", "w", "PadLeftX*", "Unknown"}) {
    EXPECT_FALSE(Control::Parse(bad)) << bad;
  }
  EXPECT_EQ(Control::OfKey(Key::LeftShift).Label(), "Left Shift");
  EXPECT_EQ(Control::OfAxis(PadAxis::LeftY, -1).Label(), "Left stick down");
  EXPECT_EQ(Control::OfButton(PadButton::DpadUp).Label(), "D-pad Up");
}

TEST(Bindings, DefaultsFlyWithTheKeyboardAlone) {
  const Bindings b = Bindings::Defaults();
  // Every action has a key, and no key is used twice.
  for (int a = 0; a < static_cast<int>(Bindings::Actions().size()); ++a) {
    const Control& key = b.Get(a, Keyboard, 0);
    ASSERT_TRUE(key.IsKeyboard()) << Bindings::Actions()[a].id;
    // A place does not clash with itself, so asking about the key it already holds finds only a
    // second use elsewhere.
    EXPECT_FALSE(b.FindClash({a, Keyboard, 0}, key)) << Bindings::Actions()[a].id;
  }
  struct Case {
    Key key;
    const char* axis;
    float expected;
  };
  for (const Case& c : std::vector<Case>{{Key::D, "Horizontal", 1},
                                         {Key::A, "Horizontal", -1},
                                         {Key::Up, "Vertical", 1},
                                         {Key::S, "Vertical", -1},
                                         {Key::Space, "throttle", 1},
                                         {Key::LeftShift, "deThrottle", 1}}) {
    InputState input = StateWith(b);
    input.KeyDown(c.key);
    // Key events only take effect on the axes when a frame is sampled, so the order is event,
    // Sample, then read. The state is new for each case, so no earlier key is still held.
    input.Sample();
    EXPECT_FLOAT_EQ(input.GetAxis(c.axis), c.expected) << c.axis;
  }
  // F fires both "Spray" and "Fire1", although no two actions share a key: one action can drive
  // more than one button. "Pause" answers to both of its slots.
  for (auto [key, button] : std::vector<std::pair<Key, const char*>>{
           {Key::R, "Engine"}, {Key::C, "Cargo"}, {Key::F, "Spray"}, {Key::F, "Fire1"}, {Key::V, "Camera"},
           {Key::P, "Pause"}, {Key::Escape, "Pause"}}) {
    InputState input = StateWith(b);
    input.KeyDown(key);
    input.Sample();
    EXPECT_TRUE(input.GetButtonDown(button)) << button;
  }
  const std::string text = b.Describe();
  EXPECT_NE(text.find("Engine on/off"), std::string::npos);
  EXPECT_NE(text.find("Left Shift, Q"), std::string::npos);
}

TEST(Bindings, ARemappedKeyDrivesTheAxisItWasBoundTo) {
  Bindings b = Bindings::Defaults();
  // Slot 0 is the main control and slot 1 the alternate. J therefore replaces A and leaves the
  // left arrow working, while K replaces E and leaves Space.
  ASSERT_TRUE(b.Set(A("Horizontal-"), Keyboard, 0, Control::OfKey(Key::J)));
  ASSERT_TRUE(b.Set(A("throttle"), Keyboard, 1, Control::OfKey(Key::K)));
  // The two halves of an axis are separate actions, so moving a whole stick takes two calls.
  ASSERT_TRUE(b.Set(A("Vertical+"), Gamepad, 0, Control::OfAxis(PadAxis::RightY, +1)));
  ASSERT_TRUE(b.Set(A("Vertical-"), Gamepad, 0, Control::OfAxis(PadAxis::RightY, -1)));
  ASSERT_TRUE(b.Set(A("Engine"), Gamepad, 0, Control::OfButton(PadButton::LeftStick)));
  struct Case {
    const char* what;
    std::function<void(InputState&)> act;
    const char* axis;
    float expected;
  };
  const std::vector<Case> cases = {
      {"J now turns left", [](InputState& in) { in.KeyDown(Key::J); }, "Horizontal", -1},
      {"A no longer does", [](InputState& in) { in.KeyDown(Key::A); }, "Horizontal", 0},
      {"the alternate arrow still does", [](InputState& in) { in.KeyDown(Key::Left); }, "Horizontal", -1},
      {"J drives no other axis", [](InputState& in) { in.KeyDown(Key::J); }, "Vertical", 0},
      {"K climbs", [](InputState& in) { in.KeyDown(Key::K); }, "throttle", 1},
      {"E no longer climbs", [](InputState& in) { in.KeyDown(Key::E); }, "throttle", 0},
      {"right stick up pushes forward", [](InputState& in) { in.PadAxisMoved(kPad, PadAxis::RightY, 1); }, "Vertical", 1},
      {"right stick half down, past the dead zone",
       [](InputState& in) { in.PadAxisMoved(kPad, PadAxis::RightY, -0.6f); }, "Vertical", -0.5f},
      {"the left stick no longer steers forward", [](InputState& in) { in.PadAxisMoved(kPad, PadAxis::LeftY, 1); },
       "Vertical", 0},
  };
  for (const Case& c : cases) {
    InputState input = StateWith(b);
    c.act(input);
    input.Sample();
    EXPECT_FLOAT_EQ(input.GetAxis(c.axis), c.expected) << c.what;
  }
  InputState input = StateWith(b);
  input.PadButtonDown(kPad, PadButton::LeftStick);
  input.Sample();
  EXPECT_TRUE(input.GetButtonDown("Engine"));
}

TEST(Bindings, InvertVerticalTurnsDevicesAndTouchControlsButNotForcedValues) {
  InputState input = StateWith(Bindings::Defaults(), true);
  input.KeyDown(Key::W);
  input.Sample();
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), -1);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0);
  // The key is released and sampled first, so that what is read next comes from the virtual axis
  // alone.
  input.KeyUp(Key::W);
  input.Sample();
  input.SetVirtualAxis(1, "Vertical", 0.5f);
  // Virtual and forced values can be read without another Sample, unlike key events.
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), -0.5f);
  input.SetAxis("Vertical", 0.25f);  // the autopilot flies in the game's own sense
  // The virtual axis is still held at 0.5 here, so this also shows that a forced value takes
  // precedence over it.
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.25f);
}

TEST(Bindings, AClashIsFoundAndSwapGivesTheOtherActionTheOldControl) {
  Bindings b = Bindings::Defaults();
  const Bindings::Place target{A("Horizontal+"), Keyboard, 0};  // D
  // Finding a clash changes nothing. The caller decides what to do, and only SwapInto below moves
  // the controls.
  const auto clash = b.FindClash(target, Control::OfKey(Key::W));
  ASSERT_TRUE(clash);
  EXPECT_EQ(*clash, (Bindings::Place{A("Vertical+"), Keyboard, 0}));
  b.SwapInto(target, Control::OfKey(Key::W));
  EXPECT_EQ(b.Get(A("Horizontal+"), Keyboard, 0), Control::OfKey(Key::W));
  EXPECT_EQ(b.Get(A("Vertical+"), Keyboard, 0), Control::OfKey(Key::D));
  InputState input = StateWith(b);
  // Checks the swap through the input map as well: W now turns and has stopped pushing forward.
  input.KeyDown(Key::W);
  input.Sample();
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0);

  // A gamepad clash, into an alternate slot that was empty: the other action's slot empties.
  const Bindings::Place engineAlt{A("Engine"), Gamepad, 1};
  // X belongs to "Spray" by default. The engine's alternate slot has nothing to give in exchange,
  // so the swap leaves Spray's slot empty.
  ASSERT_TRUE(b.FindClash(engineAlt, Control::OfButton(PadButton::X)));
  b.SwapInto(engineAlt, Control::OfButton(PadButton::X));
  EXPECT_TRUE(b.Get(A("Spray"), Gamepad, 0).IsNone());
  // Binding a slot to what it holds already is no clash.
  EXPECT_FALSE(b.FindClash(engineAlt, Control::OfButton(PadButton::X)));
  EXPECT_FALSE(b.FindClash(target, Control::OfKey(Key::J)));
}

TEST(Bindings, SetRefusesTheOtherDeviceAndReservedKeys) {
  Bindings b = Bindings::Defaults();
  const Bindings before = b;
  EXPECT_FALSE(b.Set(A("Engine"), Keyboard, 0, Control::OfButton(PadButton::A)));
  EXPECT_FALSE(b.Set(A("Engine"), Gamepad, 0, Control::OfKey(Key::J)));
  EXPECT_FALSE(b.Set(A("Engine"), Keyboard, 0, Control::OfKey(Key::F11)));
  EXPECT_FALSE(b.Set(A("Engine"), Keyboard, 0, Control::OfKey(Key::F3)));
  // An action has slots 0 and 1 for each device, so 2 is out of range, as is the action index 99
  // below.
  EXPECT_FALSE(b.Set(A("Engine"), Keyboard, 2, Control::OfKey(Key::J)));
  EXPECT_FALSE(b.Set(99, Keyboard, 0, Control::OfKey(Key::J)));
  // A refused call must leave the bindings exactly as they were, including the slot that it named.
  EXPECT_EQ(b, before);
}

TEST(Bindings, SavedAndRestoredAcrossARestart) {
  const auto file = PrefsFile("roundtrip.txt");
  Bindings b = Bindings::Defaults();
  b.SwapInto({A("Pause"), Keyboard, 0}, Control::OfKey(Key::Tab));
  // An emptied slot is saved as "-", so the entry reads "Tab -". Were it left out, a load could
  // not tell a cleared alternate from one that should keep its default.
  b.Clear(A("Pause"), Keyboard, 1);
  b.SwapInto({A("Camera"), Gamepad, 0}, Control::OfAxis(PadAxis::RightX, -1));
  {
    Prefs prefs;
    prefs.Open(file);
    // This only writes the entries into the preferences in memory. The save after it puts them on
    // disk, and a separate Prefs object reads them back, so the comparison covers the file itself.
    b.Save(prefs);
    ASSERT_TRUE(prefs.Save());
  }
  Prefs reopened;
  reopened.Open(file);
  std::vector<std::string> warnings;
  EXPECT_EQ(Bindings::Load(reopened, &warnings), b);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(reopened.GetString("input.keys.Pause"), "Tab -");

  Bindings::DeleteSaved(reopened);
  // With no saved entries, loading gives the defaults.
  EXPECT_EQ(Bindings::Load(reopened), Bindings::Defaults());
}

TEST(Bindings, ABadSavedEntryKeepsThatDevicesDefaultsAndSaysWhich) {
  struct Case {
    const char* key;
    const char* value;
  };
  const std::vector<Case> cases = {
      {"input.keys.Engine", "Banana"},
      {"input.keys.Engine", "J K L"},      // more controls than slots
      {"input.keys.Engine", "PadA"},       // a gamepad control on the keyboard side
      {"input.pad.Engine", "J"},           // and the other way round
      {"input.keys.Engine", "F11"},        // reserved by the window
  };
  for (const Case& c : cases) {
    Prefs prefs;
    prefs.SetString("input.keys.Cargo", "J");  // a good entry beside the bad one still counts
    prefs.SetString(c.key, c.value);
    std::vector<std::string> warnings;
    const Bindings loaded = Bindings::Load(prefs, &warnings);
    // Exactly one warning: the bad entry is reported once, and the good one beside it not at all.
    ASSERT_EQ(warnings.size(), 1u) << c.value;
    EXPECT_NE(warnings[0].find(c.key), std::string::npos) << warnings[0];
    // A bad entry is dropped whole. "J K L" does not bind J and K and lose the rest, and the
    // action's default on the other device stays too.
    EXPECT_EQ(loaded.Get(A("Engine"), Keyboard, 0), Bindings::Defaults().Get(A("Engine"), Keyboard, 0)) << c.value;
    EXPECT_EQ(loaded.Get(A("Engine"), Gamepad, 0), Bindings::Defaults().Get(A("Engine"), Gamepad, 0)) << c.value;
    EXPECT_EQ(loaded.Get(A("Cargo"), Keyboard, 0), Control::OfKey(Key::J)) << c.value;
  }
}

TEST(Bindings, ThePressedControlIsWhatWentDownThisFrame) {
  InputState input;
  input.PadAdded(kPad);
  input.Sample();
  EXPECT_FALSE(input.PressedControl());
  input.KeyDown(Key::J);
  input.Sample();
  EXPECT_EQ(input.PressedControl(), Control::OfKey(Key::J));
  // A press lasts for one sample. Holding J gives no second report, so a remapping screen would
  // not take the same press twice.
  input.Sample();  // still held, no longer pressed
  EXPECT_FALSE(input.PressedControl());
  input.PadButtonDown(kPad, PadButton::Y);
  input.Sample();
  EXPECT_EQ(input.PressedControl(), Control::OfButton(PadButton::Y));
  // Y is still held and must not be reported again, so an empty result here depends on the nudge
  // alone being ignored.
  input.PadAxisMoved(kPad, PadAxis::RightX, -0.3f);  // a small nudge does not count
  input.Sample();
  EXPECT_FALSE(input.PressedControl());
  input.PadAxisMoved(kPad, PadAxis::RightX, -0.9f);
  input.Sample();
  // The direction of the push is part of the result, so pushing the stick left binds only that
  // half of the axis.
  EXPECT_EQ(input.PressedControl(), Control::OfAxis(PadAxis::RightX, -1));
}

}  // namespace
}  // namespace sky
