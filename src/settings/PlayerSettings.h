// The player's settings that are not bindings: picture quality, sound, window, touch controls, flight feel and
// whether the game pauses when the window loses focus. Kept in the preferences under "settings.*"; a value out
// of range is clamped (and reported), a missing one keeps its default.
#pragma once

#include <string>
#include <vector>

namespace sky {

class Prefs;

struct PlayerSettings {
  static constexpr int kAutomaticQuality = -1;

  int quality = kAutomaticQuality;  // -1: chosen from the device's memory; else 0 (Very Low) .. 5 (Ultra)
  float musicVolume = 1.0f;         // 0..1
  float effectsVolume = 1.0f;       // 0..1
  bool fullscreen = false;
  float touchControlSize = 1.0f;    // 0.6..1.6 times the controls' own size
  float touchDeadZone = 0.15f;      // 0..0.5 of a stick's travel
  bool invertVertical = false;
  float cameraSensitivity = 1.0f;   // 0.25..3 times the camera's own
  bool keepPlayingUnfocused = false;

  static PlayerSettings Load(const Prefs& prefs, std::vector<std::string>* warnings = nullptr);
  void Save(Prefs& prefs) const;
  // Back to the defaults (the bindings are reset on their own).
  static void DeleteSaved(Prefs& prefs);

  friend bool operator==(const PlayerSettings&, const PlayerSettings&) = default;
};

}  // namespace sky
