// Catalogue entry of one level: its rewards and the helicopter type it is flown with. Parallel to the saved
// LevelData of the same chapter and level index.
#pragma once

#include <string>

#include "core/JetType.h"

namespace sky {

struct LevelInfo {
  int levelIndex = 0;          // not read
  std::string levelTitle;      // not read
  float earned_xp = 0;         // not read
  int earnedCoins = 0;         // gold awarded on completion
  int earnedCash = 0;          // cash awarded on completion; shown on the level's button
  int earnedStars = 0;         // not read
  bool hasSpecialJet = false;  // not read
  int specialJetNumber = 0;    // not read
  JetType jetType = JetType::Fokker;  // the type the level is flown with

  static void Reflect(auto& r) {
    r.Field("levelIndex", &LevelInfo::levelIndex);
    r.Field("levelTitle", &LevelInfo::levelTitle);
    r.Field("earned_xp", &LevelInfo::earned_xp);
    r.Field("earnedCoins", &LevelInfo::earnedCoins).Min(0);
    r.Field("earnedCash", &LevelInfo::earnedCash).Min(0);
    r.Field("earnedStars", &LevelInfo::earnedStars);
    r.Field("hasSpecialJet", &LevelInfo::hasSpecialJet);
    r.Field("specialJetNumber", &LevelInfo::specialJetNumber);
    r.Field("jetType", &LevelInfo::jetType);
  }
};

}  // namespace sky
