// The reward panel: presents each newly unlocked item on its own unlock panel, dismissed one by one, then
// deals one card per received item (amount or "Unlocked", name, picture) and shows its continue button.
// The cards it has are the most it deals: further items are logged and left out, and continue still shows.
#pragma once

#include <deque>
#include <vector>

#include "core/Rewards.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"
#include "platform/time/Sequence.h"

namespace sky {


class RewardPanel final : public Component {
 public:
  static constexpr float kFirstCardDelay = 1.3f;
  static constexpr float kCardInterval = 0.3f;
  static constexpr float kContinueDelay = 0.5f;

  Ref<Node> continueBtnb;             // hidden until every card is dealt
  std::vector<Ref<Node>> rewards;     // card slots in dealing order (two texts each: amount, name)
  std::vector<Ref<Image>> rewardImgs; // each card's picture
  std::deque<Item> unlockableItemList;
  bool unlockReward = false;

  static void Reflect(auto& r) {
    r.Field("continueBtnb", &RewardPanel::continueBtnb);
    r.Field("rewards", &RewardPanel::rewards);
    r.Field("rewardImgs", &RewardPanel::rewardImgs);
    r.Field("unlockReward", &RewardPanel::unlockReward);
    r.Op("EndPanel", &RewardPanel::EndPanel);
    r.Op("ShowUnlockItem", &RewardPanel::ShowUnlockItem);
  }

  void SetupReward(const Rewards& targetReward);
  Sequence SetupRewards(Rewards reward);
  void ShowUnlockItem();
  void EndPanel();

  // Cards dealt so far.
  int Dealt() const { return dealt_; }

 private:
  void CentreCards(size_t dealt);
  int dealt_ = 0;
};

}  // namespace sky
