// Player level record: stored in the save file's PlayerData, never filled by the game (read and kept as is).
#pragma once

#include <cstdint>

namespace sky {

struct LevelSystem {
  std::int32_t level = 0;
  std::int32_t experience = 0;
  std::int32_t experienceToNextLevel = 0;
};

}  // namespace sky
