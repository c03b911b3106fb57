/*
 * Loads, saves and deletes the player's settings through two tables that pair a preference key
 * with a struct member, so all three walk the same keys. Quality stands outside the tables: its
 * key belongs to the texture quality adjuster and its upper bound comes from the render system.
 * Loading corrects bad values in the returned struct only and leaves the preferences as they were.
 */
#include "settings/PlayerSettings.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "effects/TextureQualityAdjuster.h"
#include "platform/base/Prefs.h"
#include "platform/render/RenderSystem.h"

namespace sky {
namespace {

struct FloatField {
  const char* key;
  float PlayerSettings::*field;
  float low, high;
};
struct BoolField {
  const char* key;
  bool PlayerSettings::*field;
};

// A row added here is loaded, range checked, saved and deleted with no further code; renaming a
// key loses the value saved under the old one.
constexpr FloatField kFloats[] = {
    {"settings.musicVolume", &PlayerSettings::musicVolume, 0.0f, 1.0f},
    {"settings.effectsVolume", &PlayerSettings::effectsVolume, 0.0f, 1.0f},
    {"settings.touchControlSize", &PlayerSettings::touchControlSize, 0.6f, 1.6f},
    {"settings.touchDeadZone", &PlayerSettings::touchDeadZone, 0.0f, 0.5f},
    {"settings.cameraSensitivity", &PlayerSettings::cameraSensitivity, 0.25f, 3.0f},
};
constexpr BoolField kBools[] = {
    {"settings.fullscreen", &PlayerSettings::fullscreen},
    {"settings.invertVertical", &PlayerSettings::invertVertical},
    {"settings.keepPlayingUnfocused", &PlayerSettings::keepPlayingUnfocused},
};

}  // namespace

PlayerSettings PlayerSettings::Load(const Prefs& prefs, std::vector<std::string>* warnings) {
  PlayerSettings s;
  auto warn = [warnings](std::string line) {
    if (warnings) warnings->push_back(std::move(line));
  };
  for (const FloatField& f : kFloats) {
    if (!prefs.Has(f.key)) continue;
    const float v = prefs.GetFloat(f.key, s.*f.field);
    // NaN would pass both comparisons, so finiteness is tested first. A stored musicVolume of 2.0
    // becomes 1.0, while NaN or infinity keeps the default.
    if (!std::isfinite(v) || v < f.low || v > f.high) {
      const float kept = std::isfinite(v) ? std::clamp(v, f.low, f.high) : s.*f.field;
      warn(fmt::format("preference {} = {} is outside {}..{}; using {}", f.key, v, f.low, f.high, kept));
      s.*f.field = kept;
    } else {
      s.*f.field = v;
    }
  }
  for (const BoolField& f : kBools) {
    if (prefs.Has(f.key)) s.*f.field = prefs.GetInt(f.key, 0) != 0;
  }
  const char* qualityKey = TextureQualityAdjuster::kQualityPrefKey;
  if (prefs.Has(qualityKey)) {
    const int q = prefs.GetInt(qualityKey, kAutomaticQuality);
    // An unknown level is not clamped as the floats are: with levels 0..5, a stored 6 leaves
    // s.quality at its default, automatic.
    if (q < kAutomaticQuality || q >= RenderSystem::QualityLevelCount()) {
      warn(fmt::format("preference {} = {} is not a quality level (-1 automatic, 0..{}); using automatic", qualityKey,
                       q, RenderSystem::QualityLevelCount() - 1));
    } else {
      s.quality = q;
    }
  }
  return s;
}

void PlayerSettings::Save(Prefs& prefs) const {
  for (const FloatField& f : kFloats) prefs.SetFloat(f.key, this->*f.field);
  for (const BoolField& f : kBools) prefs.SetInt(f.key, this->*f.field ? 1 : 0);
  prefs.SetInt(TextureQualityAdjuster::kQualityPrefKey, quality);
}

void PlayerSettings::DeleteSaved(Prefs& prefs) {
  for (const FloatField& f : kFloats) prefs.Delete(f.key);
  for (const BoolField& f : kBools) prefs.Delete(f.key);
  prefs.Delete(TextureQualityAdjuster::kQualityPrefKey);
}

}  // namespace sky
