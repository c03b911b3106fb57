/*
 * Finds catalogue entries by exact name or by chapter and level index, over one cache shared by
 * Instance() and Release(). Lookups return pointers into the catalogue's own vectors, so a result
 * is good only while the caller holds the shared pointer from Instance(). Both level reward
 * getters rely on LevelAt for the range check.
 */
#include "core/RuntimeResources.h"

#include "core/ContentCache.h"

namespace sky {
namespace {

ContentCache<RuntimeResources>& Cache() {
  static ContentCache<RuntimeResources> cache;
  return cache;
}

}  // namespace

std::shared_ptr<const RuntimeResources> RuntimeResources::Instance() {
  return Cache().Get("RuntimeResources", "There is no resources Instance in the Resources");
}

void RuntimeResources::Release() { Cache().Release(); }

const JetInfo* RuntimeResources::GetJetById(std::string_view id) const {
  for (const JetInfo& j : jets) {
    if (j.jetName == id) return &j;
  }
  return nullptr;
}

const Rewards* RuntimeResources::GetRewardByID(std::string_view id) const {
  for (const Rewards& r : rewardList) {
    if (r.rewardId == id) return &r;
  }
  return nullptr;
}

const LevelInfo* RuntimeResources::LevelAt(int chapter, int level) const {
  // The chapter test must come first, because the last test indexes chapters with it. With 3
  // chapters, chapter 3 stops at the second test.
  if (chapter < 0 || static_cast<std::size_t>(chapter) >= chapters.size() || level < 0 ||
      static_cast<std::size_t>(level) >= chapters[static_cast<std::size_t>(chapter)].chapterLevels.size()) {
    Log::Error("The catalogue has no level {} in chapter {}", level, chapter);
    return nullptr;
  }
  return &chapters[static_cast<std::size_t>(chapter)].chapterLevels[static_cast<std::size_t>(level)];
}

int RuntimeResources::LevelCash(int chapter, int level) const {
  const LevelInfo* l = LevelAt(chapter, level);
  return l ? l->earnedCash : 0;
}

int RuntimeResources::LevelCoins(int chapter, int level) const {
  const LevelInfo* l = LevelAt(chapter, level);
  return l ? l->earnedCoins : 0;
}

}  // namespace sky
