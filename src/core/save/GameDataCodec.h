// Maps GameData to and from the binary record format of the save file: the class names, member names, order
// and types below are the file format. Used by SaveLoadManager, the save tool and the fuzz target.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/nrbf/NrbfError.h"
#include "core/nrbf/NrbfGraph.h"
#include "core/save/GameData.h"

namespace sky {

// The library every saved class belongs to.
inline constexpr std::string_view kGameDataLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

struct GameDataDecodeResult {
  bool ok = false;
  GameData data;
  nrbf::Error error;
  explicit operator bool() const { return ok; }
};

// Reads a whole save file. Refuses (with offset, record and field) anything that is not a well-formed stream
// whose root is a GameData of the save's own classes, members and member kinds (members may come in any order).
GameDataDecodeResult DecodeGameData(std::span<const std::uint8_t> bytes);
GameDataDecodeResult GameDataFromGraph(const nrbf::Graph& graph);
// DecodeGameData's fast path alone: true (and `out` filled) for a stream laid out as the standard writer lays
// out a save, read straight into the records; false for anything else, valid or not, which DecodeGameData reads
// through the generic reader (and its refusals name offset, record and field). What it takes, the generic path
// takes to the same state: tests and the fuzz target hold the two to that.
bool DecodeGameDataDirect(std::span<const std::uint8_t> bytes, GameData& out);

nrbf::Graph GameDataToGraph(const GameData& data);
// Byte for byte what the standard object writer gives for the same graph.
std::vector<std::uint8_t> EncodeGameData(const GameData& data);
bool EncodeGameData(const GameData& data, std::vector<std::uint8_t>& out, nrbf::Error* error);
// The same bytes through GameDataToGraph and the generic writer (slower; tests hold the two equal).
bool EncodeGameDataThroughGraph(const GameData& data, std::vector<std::uint8_t>& out, nrbf::Error* error);

// A deep copy that keeps which records are shared (the selected helicopter stays one of `jets`).
GameData CloneGameData(const GameData& data);

}  // namespace sky
