/*
 * Shows the new item, keeps its creator faded out while enabled, and reveals the dismiss button
 * only after a delay.
 */
#include "panels/UnlockRewardPanel.h"
#include "panels/ItemCaption.h"

#include "panels/RewardPanel.h"
#include "platform/engine/Engine.h"
#include "platform/time/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/Text.h"

namespace sky {

void UnlockRewardPanel::OnEnabled() {
  // On a first enable the creator may not be set yet; SetupUnlockRewardPanel then does the fade
  // itself.
  if (rewardPanel.Get()) FadeCreator(0);
}

void UnlockRewardPanel::OnDisabled() { FadeCreator(1); }

void UnlockRewardPanel::FadeCreator(float to) {
  RewardPanel* panel = rewardPanel.Get();
  // The creator may be unset or already destroyed when this panel is disabled, which leaves
  // nothing to fade.
  if (!panel || panel->IsDestroyed()) return;
  OpacityGroup* group = panel->GetNode().GetInChildren<OpacityGroup>(true);
  if (group) Tweens::Opacity(*group, to, kFadeSeconds);
}

void UnlockRewardPanel::SetupUnlockRewardPanel(const Item& item, RewardPanel* creator) {
  rewardPanel = Ref<RewardPanel>(creator);
  FadeCreator(0);
  if (Image* icon = rewardIcon.Get()) icon->SetSprite(SpriteRef{item.icon});
  if (Text* name = rewardName.Get()) name->SetText(ItemCaption(item));
  Invoke(kCloseDelay, [this] { ShowClose(); });
}

void UnlockRewardPanel::ShowClose() {
  if (Node* b = button.Get()) b->SetActive(true);
}

void UnlockRewardPanel::EndPanel() { Destroy(GetNode()); }

}  // namespace sky
