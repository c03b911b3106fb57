// Stands in for the saved progress on the base scene until the data handler is on the build: selections,
// chapters and levels with their flags, stars and rewards, and the two currencies, in memory only (set up with
// the base scene, never written to disk). Registered as the ProgressStore while enabled.
#pragma once

#include <vector>

#include "level/ProgressStore.h"
#include "platform/scene/Component.h"

namespace sky {

class ProgressStandIn final : public Component, public ProgressStore {
 public:
  struct Level {
    bool l_unlocked = false;
    bool l_cleared = false;
    int stars = 0;
    int earnedCash = 0;   // the catalogue's reward for a completion
    int earnedCoins = 0;
    static void Reflect(auto& r) {
      r.Field("l_unlocked", &Level::l_unlocked);
      r.Field("l_cleared", &Level::l_cleared);
      r.Field("stars", &Level::stars).Range(0, 3);
      r.Field("earnedCash", &Level::earnedCash);
      r.Field("earnedCoins", &Level::earnedCoins);
    }
  };
  struct Chapter {
    bool c_unlocked = false;
    bool c_cleared = false;
    std::vector<Level> c_levels;
    static void Reflect(auto& r) {
      r.Field("c_unlocked", &Chapter::c_unlocked);
      r.Field("c_cleared", &Chapter::c_cleared);
      r.Field("c_levels", &Chapter::c_levels);
    }
  };

  int selectedHeliIndex = 0;
  int selectedChapterIndex = 0;
  int selectedLevelIndex = 0;
  int cash = 4000;
  int gold = 10;
  int bonusCash = 0;  // collected during the level, credited at completion
  int bonusGold = 0;
  std::vector<Chapter> chapters;
  int saves = 0;      // completions written (the data handler writes the file there)

  void OnEnabled();
  void OnDisabled();

  int SelectedHeliIndex() const override { return selectedHeliIndex; }
  int SelectedChapterIndex() const override { return selectedChapterIndex; }
  int SelectedLevelIndex() const override { return selectedLevelIndex; }
  int StoredStars(int chapter, int level) const override;
  LevelReward RewardOf(int chapter, int level) override;
  void CreditRunBonus() override;
  LevelProgress::Completion CompleteLevel(int chapter, int level, int gainedStars) override;
  void CreditReward(int cashAmount, int goldAmount) override;

  static void Reflect(auto& r) {
    r.Field("selectedHeliIndex", &ProgressStandIn::selectedHeliIndex);
    r.Field("selectedChapterIndex", &ProgressStandIn::selectedChapterIndex);
    r.Field("selectedLevelIndex", &ProgressStandIn::selectedLevelIndex);
    r.Field("cash", &ProgressStandIn::cash);
    r.Field("gold", &ProgressStandIn::gold);
    r.Field("bonusCash", &ProgressStandIn::bonusCash);
    r.Field("bonusGold", &ProgressStandIn::bonusGold);
    r.Field("chapters", &ProgressStandIn::chapters);
  }

 private:
  const Level* Find(int chapter, int level) const;
};

}  // namespace sky
