// The content check of the sound table: every name the game plays has an entry, the start-up music comes first,
// and each entry can be heard (volume and pitch above 0). SoundManager runs it when the base scene loads; it is a
// function over any entry type with `name`, `voleume` and `pitch` so tests need no audio.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class SoundTableCheck {
 public:
  // Every sound name the game plays through SoundManager, exactly as callers spell them ("notenough " has a
  // trailing blank).
  static constexpr std::array<std::string_view, 13> kGameSoundNames = {
      "MM", "button", "back", "play", "notenough ", "hwr", "checkpoint",
      "star", "complete", "fail", "addreward", "card", "lvlselect"};
  static constexpr std::string_view kStartupMusic = "MM";

  enum class Id { MissingName, StartupMusicNotFirst, SilentVolume, BadPitch, DuplicateName, EmptyName };
  struct Issue {
    Id id;
    bool error;  // errors fail the load; the rest are warnings
    std::string message;
  };

  template <class Entries>
  static std::vector<Issue> Check(const Entries& sounds) {
    std::vector<Issue> issues;
    std::set<std::string, std::less<>> seen;
    std::size_t index = 0;
    for (const auto& s : sounds) {
      const std::string where = "sounds[" + std::to_string(index) + "] \"" + std::string(s.name) + "\"";
      if (std::string_view(s.name).empty()) issues.push_back({Id::EmptyName, true, where + ": empty name"});
      if (!seen.insert(std::string(s.name)).second)
        issues.push_back({Id::DuplicateName, false, where + ": duplicate name, only the first entry is played"});
      if (!(s.voleume > 0))
        issues.push_back({Id::SilentVolume, true, where + ": voleume " + std::to_string(s.voleume) + " is not above 0"});
      if (!(s.pitch > 0))
        issues.push_back({Id::BadPitch, true, where + ": pitch " + std::to_string(s.pitch) + " is not above 0"});
      ++index;
    }
    for (std::string_view name : kGameSoundNames) {
      if (!seen.contains(name))
        issues.push_back({Id::MissingName, true, "no entry named \"" + std::string(name) + "\" in sounds"});
    }
    if (std::size(sounds) > 0 && std::string_view(std::begin(sounds)->name) != kStartupMusic)
      issues.push_back({Id::StartupMusicNotFirst, true,
                        "sounds[0] must be \"MM\": the start-up music plays before the other sources exist"});
    return issues;
  }
};

}  // namespace sky
