// The content catalogue (content/assets/RuntimeResources.json): chapters and levels with their rewards,
// helicopters with their prices, reward bundles. Read-only; parallel to the saved state by index and name.
// Instance() loads it on first use; the scene manager releases it after the main menu loads.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/ChapterInfo.h"
#include "core/JetInfo.h"
#include "core/Rewards.h"
#include "platform/scene/Math.h"

namespace sky {

class Engine;

struct RuntimeResources {
  Color playerColor;  // not read
  std::vector<Rewards> rewardList;
  std::vector<ChapterInfo> chapters;
  std::vector<JetInfo> jets;

  static void Reflect(auto& r) {
    r.Field("playerColor", &RuntimeResources::playerColor);
    r.Field("rewardList", &RuntimeResources::rewardList);
    r.Field("chapters", &RuntimeResources::chapters);
    r.Field("jets", &RuntimeResources::jets);
  }

  // The loaded catalogue (loading "RuntimeResources" when none is), or null with the error "There is no
  // resources Instance in the Resources". Hold the returned pointer only for the call that uses it: a release
  // drops the catalogue, and a caller still holding it keeps its own copy alive rather than a dangling one.
  static std::shared_ptr<const RuntimeResources> Instance();
  // Drops the loaded catalogue; the next Instance() loads it again.
  static void Release();

  // First entry with this exact name, or null.
  const JetInfo* GetJetById(std::string_view id) const;
  const Rewards* GetRewardByID(std::string_view id) const;
  // The level at saved indices, or null with an error line naming them when the catalogue has no such level.
  const LevelInfo* LevelAt(int chapter, int level) const;
  // Its cash and gold rewards; 0 (and the error line) for a level the catalogue does not have.
  int LevelCash(int chapter, int level) const;
  int LevelCoins(int chapter, int level) const;
};

}  // namespace sky
