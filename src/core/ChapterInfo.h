// Catalogue entry of one chapter and its levels, parallel to the saved ChapterData of the same index.
#pragma once

#include <string>
#include <vector>

#include "core/LevelInfo.h"

namespace sky {

struct ChapterInfo {
  int chapterIndex = 0;      // not read
  std::string chapterTitle;  // not read
  float chapter_xp = 0;      // not read
  int earnedCoins = 0;       // not read
  int earnedCash = 0;        // not read
  std::vector<LevelInfo> chapterLevels;

  static void Reflect(auto& r) {
    r.Field("chapterIndex", &ChapterInfo::chapterIndex);
    r.Field("chapterTitle", &ChapterInfo::chapterTitle);
    r.Field("chapter_xp", &ChapterInfo::chapter_xp);
    r.Field("earnedCoins", &ChapterInfo::earnedCoins);
    r.Field("earnedCash", &ChapterInfo::earnedCash);
    r.Field("chapterLevels", &ChapterInfo::chapterLevels);
  }
};

}  // namespace sky
