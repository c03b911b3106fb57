// Saved progress of one chapter and its levels, parallel to the catalogue's ChapterInfo. Entries of
// GameData::chapters.
#pragma once

#include <cstdint>
#include <memory>

#include "core/save/LevelData.h"
#include "core/save/SaveTypes.h"

namespace sky {

struct ChapterData {
  NullableString c_chapterName;
  std::int32_t c_id = 0;
  NullableString c_sceneName;
  bool c_unlocked = false;
  bool c_cleared = false;
  bool c_init = false;
  std::int32_t c_cash = 0;
  std::int32_t c_lastSelected = 0;
  NullableArray<std::shared_ptr<LevelData>> c_levels;
};

}  // namespace sky
