// Saved progress of one level, parallel to the catalogue's LevelInfo. Entries of ChapterData::c_levels.
#pragma once

#include <cstdint>

#include "core/save/SaveTypes.h"

namespace sky {

struct LevelData {
  NullableString l_name;
  std::int32_t l_id = 0;
  bool l_unlocked = false;
  bool l_cleared = false;
  std::int32_t stars = 0;  // 0..3
  NullableArray<std::int32_t> l_stars;
};

}  // namespace sky
