/*
 * SetupReward starts one sequence that first collects the non-consumable items, then waits while
 * unlockReward is set, and only then deals the cards. ShowUnlockItem works through the collected
 * list, one item per click on an unlock panel, and clears the flag when it finds the list empty.
 * That flag is the only link between the clicks and the waiting sequence.
 */
#include "panels/RewardPanel.h"

#include <fmt/format.h>

#include "core/SoundManager.h"
#include "panels/ItemCaption.h"
#include "panels/PersistenceCanvas.h"
#include "panels/UnlockRewardPanel.h"
#include "platform/base/Log.h"
#include "platform/content/ContentError.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace sky {
namespace {

void PlaySound(const char* name) {
  if (SoundManager* s = SoundManager::instance.Get()) s->Play(name);
}

}  // namespace

void RewardPanel::SetupReward(const Rewards& targetReward) {
  PlaySound("card");
  unlockableItemList.clear();
  StartSequence(SetupRewards(targetReward));
}

// Takes the reward by value because the sequence runs on for seconds after SetupReward has
// returned, when the caller's object may be gone (SpinWheel passes a local). Three consumables
// take about 1.3 + 3 * 0.3 + 0.5 = 2.7 s until the continue button shows.
Sequence RewardPanel::SetupRewards(Rewards reward) {
  co_await Seconds(kFirstCardDelay);
  for (const Item& item : reward.rewardItems)
    if (!item.cunsumable) unlockableItemList.push_back(item);
  if (!unlockableItemList.empty()) {
    unlockReward = true;
    ShowUnlockItem();
  }
  while (unlockReward) co_await NextFrame();

  // The smaller of the two lists, so k is a valid index into both.
  const size_t slots = std::min(rewards.size(), rewardImgs.size());
  if (reward.rewardItems.size() > slots)
    Log::Warn("RewardPanel on {}: reward '{}' has {} items but {} cards; {} not shown", GetNode().Path(),
              reward.rewardId, reward.rewardItems.size(), slots, reward.rewardItems.size() - slots);
  CentreCards(std::min(reward.rewardItems.size(), slots));
  for (size_t k = 0; k < reward.rewardItems.size() && k < slots; ++k) {
    const Item& item = reward.rewardItems[k];
    PlaySound("lvlselect");
    if (Node* card = rewards[k].Get()) {
      card->SetActive(true);
      std::vector<Text*> texts = card->GetAllInChildren<Text>(true);
      if (texts.size() >= 2) {
        texts[0]->SetText(item.cunsumable ? fmt::format("+{}", item.rewardAmount) : std::string("Unlocked"));
        texts[1]->SetText(item.cunsumable ? "+" + item.itemID : ItemCaption(item));
      }
    }
    if (Image* img = rewardImgs[k].Get()) img->SetSprite(SpriteRef{item.icon});
    // Counts the slot even if its card node or picture is missing.
    ++dealt_;
    co_await Seconds(kCardInterval);
  }
  co_await Seconds(kContinueDelay);
  if (Node* button = continueBtnb.Get()) button->SetActive(true);
}

void RewardPanel::CentreCards(size_t dealt) {
  // The card slots are laid out for the largest reward; fewer cards are moved to the middle as a row.
  if (dealt == 0 || dealt >= rewards.size() || rewards.size() < 2) return;
  Node* first = rewards[0].Get();
  Node* second = rewards[1].Get();
  Node* row = first ? first->Parent() : nullptr;
  UiRect* a = first ? first->Get<UiRect>() : nullptr;
  UiRect* b = second ? second->Get<UiRect>() : nullptr;
  UiRect* rowRect = row ? row->Get<UiRect>() : nullptr;
  if (!a || !b || !rowRect) return;
  const float step = b->AnchoredPosition().x - a->AnchoredPosition().x;
  // Half the width of the unused slots: with 5 slots 200 apart and 3 cards dealt, the row moves by
  // 200 * 2 / 2 = 200.
  const float shift = step * static_cast<float>(rewards.size() - dealt) / 2.0f;
  rowRect->SetAnchoredPosition(rowRect->AnchoredPosition() + Vec2{shift, 0});
}

void RewardPanel::ShowUnlockItem() {
  if (unlockableItemList.empty()) {
    unlockReward = false;
    return;
  }
  // Copied, because pop_front destroys the element that front refers to.
  const Item item = unlockableItemList.front();
  unlockableItemList.pop_front();
  PersistenceCanvas* canvas = PersistenceCanvas::Instance.Get();
  // Without a canvas the unlock panel becomes a sibling of this panel.
  Node* host = canvas ? &canvas->GetNode() : GetNode().Parent();
  UnlockRewardPanel* unlock = nullptr;
  try {
    Node* panel = GetEngine().Spawn(GetEngine().GetTemplate(PersistenceCanvas::kUnlockPanel), host);
    unlock = panel ? panel->Get<UnlockRewardPanel>() : nullptr;
    if (panel) {
      panel->GetTransform().SetLocalPosition({0, 0, 0});
      panel->GetTransform().SetLocalScale({1, 1, 1});
    }
  } catch (const ContentError& e) {
    Log::Error("RewardPanel: {}", e.what());
  }
  if (!unlock) {
    // Without its unlock panel the item still gets its card; go on with the next one.
    Log::Error("RewardPanel on {}: no unlock panel for '{}'", GetNode().Path(), item.itemID);
    // Each call removes one item, so the recursion ends at the latest when the list is empty, and
    // that last call releases the waiting sequence.
    ShowUnlockItem();
    return;
  }
  unlock->SetupUnlockRewardPanel(item, this);
  if (Node* b = unlock->button.Get())
    if (Button* button = b->Get<Button>()) {
      // The listener holds a Ref and tests it, as the click may come after this panel has been
      // destroyed.
      Ref<RewardPanel> self(this);
      button->onClick.AddListener([self] {
        if (RewardPanel* p = self.Get()) p->ShowUnlockItem();
      });
    }
}

void RewardPanel::EndPanel() {
  PlaySound("addreward");
  Destroy(GetNode());
}

}  // namespace sky
