// The readable JSON form of a save file (the save tool's dump and encode, the default state in content):
// records as objects with "$id" and "$type" then members in file order, a shared record met again as
// {"$ref": n}, the currency table as [key, value] pairs, Single values that read back to the same bits.
#pragma once

#include <string>
#include <string_view>

#include "core/save/GameData.h"

namespace sky {

std::string GameDataToJson(const GameData& data);

struct GameDataJsonResult {
  bool ok = false;
  GameData data;
  std::string error;  // JSON pointer of the fault and what is wrong
  explicit operator bool() const { return ok; }
};

// Every member must be present with the right kind; the currency table's change counter becomes its pair count.
GameDataJsonResult GameDataFromJson(std::string_view text);

// How a Single is written in that form: "Infinity", "-Infinity", "NaN(0xXXXXXXXX)" or a round-trip decimal.
std::string FormatSingle(float value);

}  // namespace sky
