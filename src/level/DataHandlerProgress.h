// The level flow's view of the saved progress, over the data handler, the content catalogue and the level's
// bonus accumulator. Lives on the base scene next to the data handler; registered as the ProgressStore while
// enabled.
#pragma once

#include "level/ProgressStore.h"
#include "platform/scene/Component.h"

namespace sky {

class DataHandlerProgress final : public Component, public ProgressStore {
 public:
  void OnEnabled();
  void OnDisabled();

  int SelectedHeliIndex() const override;
  int SelectedChapterIndex() const override;
  int SelectedLevelIndex() const override;
  int StoredStars(int chapter, int level) const override;
  LevelReward RewardOf(int chapter, int level) override;
  void CreditRunBonus() override;
  LevelProgress::Completion CompleteLevel(int chapter, int level, int gainedStars) override;
  void CreditReward(int cash, int gold) override;

  static void Reflect(auto&) {}
};

}  // namespace sky
