// The kinds of checkpoint volume a level is built from. Stored in content and saves as the 32-bit values
// below, so the numbers never change.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace sky {

enum class CheckPointType : std::int32_t {
  Flag = 0,            // waypoint to fly through
  Final = 1,           // completes the level on entry
  FinalLanded = 2,     // landing pad: completes when grounded inside
  HotAirBalloon = 3,   // celebration and bonus
  Star = 4,            // collectible star, remembered per level
  CrashSite = 5,       // marker with no action of its own
  AirRace = 6,         // race start gate with its intro
  FireAeria = 7,       // approach to a fire: fire-fighting hint
  Action = 8,          // short slow-motion camera shot
  FillAeria = 9,       // water drop area over a fire
  SpecialMission = 10, // back to the main menu
  theChase = 11,       // chase zone that fills the progress bar
};

inline constexpr std::array<std::string_view, 12> kCheckPointTypeNames = {
    "Flag",      "Final",  "FinalLanded", "HotAirBalloon", "Star",           "CrashSite",
    "AirRace",   "FireAeria", "Action",   "FillAeria",     "SpecialMission", "theChase"};

// Kinds that close their own volume on entry and never fire again.
constexpr bool IsSingleUse(CheckPointType t) {
  switch (t) {
    case CheckPointType::FinalLanded:
    case CheckPointType::CrashSite:
    case CheckPointType::FillAeria:
    case CheckPointType::SpecialMission:
    case CheckPointType::theChase:
      return false;
    default:
      return true;
  }
}

}  // namespace sky
