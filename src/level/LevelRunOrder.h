// The order in which the gameplay scene's controllers get their first activation (lower runs first): the level
// controller finds the helicopter, the HUD takes its first time scale, then the mission manager picks the
// chapter and the chapter starts the mission. HUD implementations declare RunOrder = LevelRunOrder::kHud.
#pragma once

namespace sky::LevelRunOrder {

inline constexpr int kLevelController = -40;  // GameManager
inline constexpr int kHud = -30;              // the in-level screens
inline constexpr int kMissionManager = -20;
inline constexpr int kChapter = -10;
inline constexpr int kMission = -5;

}  // namespace sky::LevelRunOrder
