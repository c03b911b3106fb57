// The one check every loaded state goes through before it becomes live: no null records the game walks,
// counts matched to the catalogue, selections in range, stars 0..3, no negative balance, every currency
// present. Run by the DataHandler after each load; returns what it repaired (one line each) for the log.
#pragma once

#include <string>
#include <vector>

#include "core/save/GameData.h"

namespace sky {

struct RuntimeResources;
struct Statics;

// Start values of the currency table a fresh state is created with.
inline constexpr int kStartCash = 4000;
inline constexpr int kStartGold = 10;
inline constexpr int kStartSpins = 1;

StringIntTable MakeStartCurrencies(const Statics& ids);

// How many chapters the level scene holds and how many levels (missions) each of them has.
struct LevelSceneLayout {
  std::vector<std::size_t> levelsPerChapter;
};

// `defaults` supplies records that are missing (by index); `catalogue` may be null (then counts are not
// matched); `scene`, when given, bounds the selections too. Never removes what the player has.
std::vector<std::string> RepairGameData(GameData& data, const GameData& defaults, const RuntimeResources* catalogue,
                                        const Statics& ids, const LevelSceneLayout* scene = nullptr);

}  // namespace sky
