// Saved ownership of one helicopter, joined to the catalogue's JetInfo by jetName. Entries of GameData::jets;
// GameData::selectedJet may be one of them (the same object).
#pragma once

#include <cstdint>

#include "core/save/SaveTypes.h"

namespace sky {

struct JetData {
  NullableString ID;
  NullableString jetName;
  bool unlocked = false;
  bool bought = false;
  std::int32_t jetNumber = 0;
};

}  // namespace sky
