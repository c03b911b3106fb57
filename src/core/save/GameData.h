// The root of the saved game state: everything the player keeps between runs. The DataHandler owns the live
// one; the save codec writes and reads it whole. Members are in file order (the order is part of the format).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/save/ChapterData.h"
#include "core/save/GameSettings.h"
#include "core/save/JetData.h"
#include "core/save/PlayerData.h"
#include "core/save/SaveTypes.h"

namespace sky {

struct GameData {
  float version = 0;
  NullableArray<std::int32_t> wheelPrizes;
  std::int32_t selectedHeliIndex = 0;
  std::int32_t selectedLevelIndex = 0;
  std::int32_t selectedChapterIndex = 0;
  bool sound = false;
  bool gameInit = false;
  std::shared_ptr<PlayerData> player;
  NullableArray<std::shared_ptr<JetData>> jets;
  std::shared_ptr<JetData> selectedJet;  // may be the same object as a `jets` entry
  NullableArray<std::shared_ptr<ChapterData>> chapters;
  std::shared_ptr<GameSettings> settings;
  std::int32_t currentRewardIndex = 0;
  std::int32_t currentwheelPrize = 0;

  // The first entry of `jets` whose jetName equals `id` exactly, or null.
  std::shared_ptr<JetData> GetJetByID(std::string_view id) const;
};

}  // namespace sky
