// The player's settings: kept in the preferences, applied when the game starts and at once when changed.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchButtonControl.h"
#include "platform/input/TouchStick.h"
#include "platform/input/TouchStickControl.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/DeviceFacts.h"

namespace sky::test {
namespace {

// Covers two paths of Load: values written by Save must come back equal without a warning, and
// values out of range must be replaced, each with one warning. Equality is checked on the whole
// struct, so its operator== decides which fields the round trip proves.
TEST(PlayerSettings, SavedValuesComeBackAndBadOnesAreClampedWithAWarning) {
  PlayerSettings s;
  s.quality = 4;
  s.musicVolume = 0.25f;
  s.effectsVolume = 0.5f;
  s.fullscreen = true;
  s.touchControlSize = 1.3f;
  s.touchDeadZone = 0.3f;
  s.invertVertical = true;
  s.cameraSensitivity = 2;
  s.keepPlayingUnfocused = true;
  Prefs prefs;
  s.Save(prefs);
  std::vector<std::string> warnings;
  EXPECT_EQ(PlayerSettings::Load(prefs, &warnings), s);
  EXPECT_TRUE(warnings.empty());

  // The pointer to member names the field a row is about, so one loop can check different floats
  // of the struct.
  struct Case {
    const char* key;
    float stored;
    float PlayerSettings::*field;
    float expected;
  };
  // Each row stores a value beyond one end of its field's range and expects that end back: a touch
  // control size of 9.0 comes back as 1.6, a camera sensitivity of 0.0 as 0.25. A changed limit in
  // PlayerSettings needs its row changed too.
  const std::vector<Case> cases = {
      {"settings.musicVolume", 1.5f, &PlayerSettings::musicVolume, 1.0f},
      {"settings.effectsVolume", -0.5f, &PlayerSettings::effectsVolume, 0.0f},
      {"settings.touchControlSize", 9.0f, &PlayerSettings::touchControlSize, 1.6f},
      {"settings.touchDeadZone", 0.9f, &PlayerSettings::touchDeadZone, 0.5f},
      {"settings.cameraSensitivity", 0.0f, &PlayerSettings::cameraSensitivity, 0.25f},
  };
  for (const Case& c : cases) {
    // Fresh preferences hold just the one bad key, so a count of exactly one warning also shows
    // that absent keys are accepted silently.
    Prefs bad;
    bad.SetFloat(c.key, c.stored);
    warnings.clear();
    EXPECT_FLOAT_EQ(PlayerSettings::Load(bad, &warnings).*c.field, c.expected) << c.key;
    ASSERT_EQ(warnings.size(), 1u) << c.key;
    EXPECT_NE(warnings[0].find(c.key), std::string::npos) << warnings[0];
  }
  // Quality is a choice of level, not an amount, so a bad one is not pulled to the nearest end: 6
  // and 99 give automatic, just as -2 does.
  for (int quality : {-2, 6, 99}) {
    Prefs bad;
    bad.SetInt("settings.quality", quality);
    warnings.clear();
    EXPECT_EQ(PlayerSettings::Load(bad, &warnings).quality, PlayerSettings::kAutomaticQuality) << quality;
    EXPECT_EQ(warnings.size(), 1u) << quality;
  }
}

// Two games share one folder, and the first must be destroyed before the second opens it, hence
// the inner scope. What the second shows can then only have come through the saved files.
TEST(PlayerSettings, AppliedWhenTheGameStarts) {
  const auto folder = FreshFolder("settings");
  {
    // A first run changes everything and quits.
    Game first(folder);
    PlayerSettings s;
    s.quality = 4;
    s.musicVolume = 0.25f;
    s.effectsVolume = 0.5f;
    s.invertVertical = true;
    s.touchControlSize = 1.25f;
    s.touchDeadZone = 0.3f;
    s.cameraSensitivity = 2;
    first.settings().Change(s);
    Bindings b = first.settings().GetBindings();
    // Puts K in the throttle's keyboard slot 0. The frame run further down, with K held, shows
    // that the binding survived the restart.
    b.SwapInto({Bindings::ActionIndex("throttle"), BindingDevice::Keyboard, 0}, Control::OfKey(Key::K));
    first.settings().ChangeBindings(b);
  }
  // The next start, on a small device whose memory alone would pick Medium.
  Game g(folder);
  // Set before the boot, so the saved level 4 has to win over the level 2 that 2048 MB gives by
  // itself, as the automatic case below confirms.
  g.sim.engine().System<DeviceFacts>().SetMemoryOverrideMB(2048);
  g.BootToMenu();
  EXPECT_EQ(g.sim.engine().System<RenderSystem>().QualityLevel(), 4);
  const AudioSystem& audio = g.sim.engine().System<AudioSystem>();
  EXPECT_FLOAT_EQ(audio.GroupVolume(true), 0.25f);
  EXPECT_FLOAT_EQ(audio.GroupVolume(false), 0.5f);
  InputSystem& input = g.sim.engine().System<InputSystem>();
  EXPECT_FLOAT_EQ(input.GetTouchTuning().size, 1.25f);
  EXPECT_FLOAT_EQ(input.GetTouchTuning().deadZone, 0.3f);
  EXPECT_FLOAT_EQ(input.LookSensitivity(), 2);
  // K drives the rebound throttle to 1, while W, bound by default, reads -1 on the vertical axis
  // because inversion was saved. The frame in between lets the input system take in the keys.
  input.State().KeyDown(Key::K);
  input.State().KeyDown(Key::W);
  g.sim.Frames(1);
  EXPECT_FLOAT_EQ(input.State().GetAxis("throttle"), 1);
  EXPECT_FLOAT_EQ(input.State().GetAxis("Vertical"), -1);  // inverted

  // The start-up music is heard at the music volume, button sounds at the effects volume.
  g.sim.GameSeconds(1);
  // The source keeps its own volume of 0.6 and the group volume is a separate factor, so the
  // product heard is 0.6 * 0.25 = 0.15.
  EXPECT_FLOAT_EQ(SoundManager::instance->Find("MM")->source->volume * audio.GroupVolume(true), 0.6f * 0.25f);

  // Back to automatic: the device's memory decides again.
  PlayerSettings automatic = g.settings().Settings();
  automatic.quality = PlayerSettings::kAutomaticQuality;
  g.settings().Change(automatic);
  EXPECT_EQ(g.sim.engine().System<RenderSystem>().QualityLevel(), 2);
  // The fallback of -1 lets this pass both when the key is absent and when a negative value is
  // stored; either way no fixed level remains.
  EXPECT_FALSE(g.sim.engine().GetPrefs().GetInt("settings.quality", -1) >= 0);

  // Reset: everything back to the defaults, the saved entries gone.
  g.settings().ResetToDefaults();
  EXPECT_EQ(g.settings().Settings(), PlayerSettings{});
  EXPECT_EQ(g.settings().GetBindings(), Bindings::Defaults());
  // Asks for the key itself, since reading a value could not tell an erased entry from a stored
  // default.
  EXPECT_FALSE(g.sim.engine().GetPrefs().Has("input.keys.throttle"));
  EXPECT_FLOAT_EQ(audio.GroupVolume(true), 1);
}

// One switch has to move the audio system's listener volume and the flag in the save data
// together. Load is called after each change so that the flag checked is the one read back from
// the save, not the one left in memory.
TEST(PlayerSettings, TheSoundSwitchKeepsTheSaveFlagAndTheMasterVolumeInStep) {
  Game g(FreshFolder("settings"));
  g.BootToMenu();
  AudioSystem& audio = g.sim.engine().System<AudioSystem>();
  g.settings().SetSoundOn(false);
  EXPECT_FLOAT_EQ(audio.ListenerVolume(), 0);
  DataHandler::Instance()->Load();  // the file says so too
  EXPECT_FALSE(DataHandler::Instance()->data.sound);
  EXPECT_FALSE(g.settings().SoundOn());
  g.settings().SetSoundOn(true);
  EXPECT_FLOAT_EQ(audio.ListenerVolume(), 1);
  DataHandler::Instance()->Load();
  EXPECT_TRUE(DataHandler::Instance()->data.sound);
}

TEST(PlayerSettings, ASavedSoundFlagSetsTheMasterVolumeAtStart) {
  const auto folder = FreshFolder("settings");
  {
    Game first(folder);
    first.BootToMenu();
    first.settings().SetSoundOn(false);
  }
  Game g(folder);
  // Only the base scene is loaded here, not the whole way to the menu, so the mute has to take
  // effect within the first two frames.
  BaseScene::Load(g.sim.engine());
  g.sim.Frames(2);
  EXPECT_FLOAT_EQ(g.sim.engine().System<AudioSystem>().ListenerVolume(), 0);
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

TEST(PlayerSettings, TouchControlSizeAndDeadZoneReachTheOnScreenControlsAtOnce) {
  Game g(FreshFolder("settings"));
  InputSystem& input = g.sim.engine().System<InputSystem>();
  // Set before the scene is loaded, because the controls' sizes are fractions of the screen: 0.13
  // of 1000 is the radius of 130 expected below.
  input.State().SetScreenSize({2000, 1000});
  g.sim.LoadJson(R"({"nodes": [
    {"name": "Stick", "components": [{"type": "TouchStickControl", "radius": 0.13, "deadZone": 0.1}]},
    {"name": "Throttle", "components": [{"type": "TouchButtonControl", "size": [0.14, 0.14]}]}
  ]})");
  g.sim.Frames(1);
  // These pointers are kept across the settings change, so the later checks show the same controls
  // being resized without a reload of the scene.
  const TouchStickControl* stick = g.sim.Get<TouchStickControl>("Stick");
  const TouchButtonControl* button = g.sim.Get<TouchButtonControl>("Throttle");
  ASSERT_NE(stick->Stick(), nullptr);
  ASSERT_NE(button->Button(), nullptr);
  EXPECT_FLOAT_EQ(stick->Stick()->radius, 130);
  EXPECT_FLOAT_EQ(stick->Stick()->deadZone, PlayerSettings{}.touchDeadZone);  // the player's, over the control's
  PlayerSettings s = g.settings().Settings();
  s.touchControlSize = 1.5f;
  s.touchDeadZone = 0.3f;
  g.settings().Change(s);
  g.sim.Frames(1);
  // The size setting multiplies the control's own: 130 * 1.5 = 195 for the stick, and 0.14 * 1000
  // * 1.5 = 210 for the button.
  EXPECT_FLOAT_EQ(stick->Stick()->radius, 195);
  EXPECT_FLOAT_EQ(stick->Stick()->deadZone, 0.3f);
  EXPECT_FLOAT_EQ(button->Button()->size.x, 210);
}

}  // namespace
}  // namespace sky::test
