// The one canvas of the base scene that hosts the reward panels over whatever screen is open. ShowReward is
// the single entry to them: it spawns "UI/RewardPanel" on the canvas and deals the reward's cards.
#pragma once

#include "core/Rewards.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace sky {

class RewardPanel;

class PersistenceCanvas final : public Component {
 public:
  static constexpr const char* kRewardPanel = "UI/RewardPanel";
  static constexpr const char* kUnlockPanel = "UI/RewardUnlockPanel";

  static inline Ref<PersistenceCanvas> Instance;

  static void Reflect(auto&) {}

  void OnWake();
  void OnDisabled();

  // Shows the reward on the hosting canvas; a null reward, or no canvas, shows nothing (logged).
  static RewardPanel* ShowReward(const Rewards* reward);
  static RewardPanel* ShowReward(const Rewards& reward) { return ShowReward(&reward); }
};

}  // namespace sky
