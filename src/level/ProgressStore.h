// What the level flow reads and writes of the saved progress and the catalogue: the selections, stored stars,
// level rewards, the run's bonus, one completion (applied, written and read back) and the exit credit.
// The saved-state owner implements it and registers in ServiceSlot<ProgressStore> (DataHandlerProgress).
#pragma once

#include "level/LevelProgress.h"

namespace sky {

struct LevelReward {
  bool found = false;  // false: the catalogue has no such level (an error line says so)
  int cash = 0;
  int coins = 0;
};

class ProgressStore {
 public:
  virtual ~ProgressStore() = default;
  virtual int SelectedHeliIndex() const = 0;
  virtual int SelectedChapterIndex() const = 0;
  virtual int SelectedLevelIndex() const = 0;
  virtual int StoredStars(int chapter, int level) const = 0;
  virtual LevelReward RewardOf(int chapter, int level) = 0;
  // Credits the bonus cash and gold collected during the level.
  virtual void CreditRunBonus() = 0;
  // Applies one completion (LevelProgress) and writes and re-reads the save.
  virtual LevelProgress::Completion CompleteLevel(int chapter, int level, int gainedStars) = 0;
  // The level reward, credited when the player leaves the completion screen.
  virtual void CreditReward(int cash, int gold) = 0;
};

}  // namespace sky
