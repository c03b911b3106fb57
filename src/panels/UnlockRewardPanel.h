// One newly unlocked item, shown big before the reward panel deals its cards. While it is up it fades out the
// reward panel that created it, and fades it back in when dismissed.
#pragma once

#include "core/Item.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sky {

class RewardPanel;

class UnlockRewardPanel final : public Component {
 public:
  static constexpr float kFadeSeconds = 0.3f;
  static constexpr float kCloseDelay = 2.0f;

  Ref<Image> rewardIcon;
  Ref<Text> rewardName;
  Ref<Node> button;             // the dismiss button, hidden in the template
  Ref<RewardPanel> rewardPanel; // the panel that created this one

  static void Reflect(auto& r) {
    r.Field("rewardIcon", &UnlockRewardPanel::rewardIcon);
    r.Field("rewardName", &UnlockRewardPanel::rewardName);
    r.Field("button", &UnlockRewardPanel::button);
    r.Op("ShowClose", &UnlockRewardPanel::ShowClose);
    r.Op("EndPanel", &UnlockRewardPanel::EndPanel);
  }

  void OnEnabled();
  void OnDisabled();
  void SetupUnlockRewardPanel(const Item& item, RewardPanel* creator);
  void ShowClose();
  void EndPanel();

 private:
  void FadeCreator(float to);
};

}  // namespace sky
