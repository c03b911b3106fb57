// Character record: stored in the save file's PlayerData, never filled by the game (read and kept as is).
#pragma once

#include <cstdint>

#include "core/save/SaveTypes.h"

namespace sky {

struct Character {
  NullableString name;
  bool bought = false;
  std::int32_t price = 0;
  NullableArray<float> fakeStats;
};

}  // namespace sky
