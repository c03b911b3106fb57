// The player's saved values: the currency table (keys are the currency ids of Statics) and experience.
// Part of GameData; changed through DataHandler::IncreamentData / DecreamentData.
#pragma once

#include <memory>
#include <optional>

#include "core/save/Character.h"
#include "core/save/LevelSystem.h"
#include "core/save/SaveTypes.h"
#include "core/save/StringIntTable.h"

namespace sky {

struct PlayerData {
  NullableString playerName;
  std::optional<StringIntTable> playerData;
  std::shared_ptr<LevelSystem> playerLevel;
  NullableArray<std::shared_ptr<Character>> characters;
  float player_xp = 0;
};

}  // namespace sky
