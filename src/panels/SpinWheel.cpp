/*
 * Both kinds of spin pass CanStartSpin, set randomTime and meet in StartSpin, which fixes the
 * prize before the wheel moves; the turning only plays out that choice. The sequence then pushes
 * the prize onto prizesToClaim and fills the slot at currentStack, two values that must move
 * together. Prizes leave the stack through ClaimRewards or, when the wheel is disabled, through
 * OnDisabled, and both pay out by way of Grant. Grant changes the data in memory, so its callers
 * save afterwards.
 */
#include "panels/SpinWheel.h"

#include <fmt/format.h>

#include <cmath>
#include <exception>

#include "core/DataHandler.h"
#include "core/SoundManager.h"
#include "core/Statics.h"
#include "panels/ItemCaption.h"
#include "panels/BasePanel.h"
#include "panels/PersistenceCanvas.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/time/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sky {
namespace {

std::string SpinsId() {
  auto statics = Statics::Instance();
  return statics ? statics->spins : std::string("spins");
}

// Children of a slot go by position: 0 is the picture, 1 the name, 2 the amount. Rearranging them
// in the scene breaks AddRewardToStack and ClearStack.
Node* SlotChild(const Ref<Node>& slot, int index) {
  Node* n = slot.Get();
  return n ? n->Child(index) : nullptr;
}

}  // namespace

bool SpinWheel::OnScreen() const {
  if (!IsActiveAndEnabled()) return false;
  // A wheel inside a closed panel is live but hidden: a free spin there would be spun unseen.
  const BasePanel* panel = GetNode().GetInParent<BasePanel>();
  return panel == nullptr || panel->active;
}

SpinWheel* SpinWheel::Instance() {
  // The remembered wheel may have been hidden since, so it is tested on every call before it is
  // trusted.
  if (SpinWheel* w = remembered_.Get(); w && w->OnScreen()) return w;
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  for (SpinWheel* w : engine->FindObjectsOfType<SpinWheel>())
    if (w->OnScreen()) {
      engine->SetInstance(remembered_, w);
      return w;
    }
  return nullptr;
}

void SpinWheel::OnDisabled() {
  // Won prizes (and the prize of a spin cut short, already paid for) are granted rather than lost.
  std::vector<Item> owed = prizesToClaim;
  if (spinPrizeOwed_ && itemNumber >= 0 && itemNumber < static_cast<int>(prizes.size()))
    owed.push_back(prizes[static_cast<size_t>(itemNumber)]);
  // Cleared before granting, so being disabled again cannot pay the same spin twice.
  spinPrizeOwed_ = false;
  spinning = false;
  if (!owed.empty()) {
    Log::Info("SpinWheel on {}: granting {} waiting prize(s) as the wheel closes", GetNode().Path(), owed.size());
    try {
      Rewards granted = Grant(owed);
      if (DataHandler* data = DataHandler::Instance()) {
        data->Save();
        data->Load();
      }
      // At quit there is no screen left to show them on; they are saved all the same.
      PersistenceCanvas* canvas = PersistenceCanvas::Instance.Get();
      if (!granted.rewardItems.empty() && canvas && canvas->IsActiveAndEnabled()) PersistenceCanvas::ShowReward(granted);
    } catch (const std::exception& e) {
      Log::Error("SpinWheel on {}: granting the waiting prizes failed: {}", GetNode().Path(), e.what());
    }
    prizesToClaim.clear();
    currentStack = 0;
  }
  if (remembered_.Get() == this) remembered_.Reset();
}

void SpinWheel::OnFirstActivated() {
  spinning = false;
  // Integer division on purpose: 7 sectors are 51 degrees each, the way the wheel's art is drawn.
  anglePerItem = prizes.empty() ? 0.0f : static_cast<float>(360 / static_cast<int>(prizes.size()));
  // Starting point for the tick count, so the first frame of a spin measures only its own
  // movement.
  lastAngle = GetTransform().LocalEulerAngles().z;
  // Repeats every second, so the balance and the button also follow changes made elsewhere.
  InvokeRepeating(1.0f, 1.0f, [this] { UpdateWheel(); });
  UpdateWheel();
}

bool SpinWheel::CanStartSpin() const {
  // With 3 slots and currentStack at 3 there is nowhere to show another prize, so the spin is
  // refused.
  return !spinning && !prizes.empty() && currentStack < static_cast<int>(collectedRewards.size());
}

void SpinWheel::UpdateWheel() {
  DataHandler* data = DataHandler::Instance();
  // No data handler counts as a balance of 0, which also disables the spin button.
  const int balance = data ? data->GetData(SpinsId()) : 0;
  if (Text* t = spinCount.Get()) t->SetText(fmt::format("{}", balance));
  if (Button* b = spinButton.Get())
    b->SetInteractable(balance > 0 && CanStartSpin() && static_cast<int>(prizesToClaim.size()) < kButtonStackLimit);
}

// Needs at least one prize, which CanStartSpin has checked. With a script of {2, 9} on 7 sectors,
// the first spin gives sector 2, the second warns and picks at random, and later ones are random
// because the cursor is past the end.
void SpinWheel::ChoosePrize() {
  DataHandler* data = DataHandler::Instance();
  const int count = static_cast<int>(prizes.size());
  if (data && data->data.wheelPrizes) {
    const auto& scripted = *data->data.wheelPrizes;
    const int cursor = data->data.currentwheelPrize;
    if (cursor >= 0 && cursor < static_cast<int>(scripted.size())) {
      // Moves on before the sector is checked, so a bad entry is used up rather than met again on
      // every spin. This is in memory only; the callers of StartSpin save it.
      data->data.currentwheelPrize = cursor + 1;
      const int sector = scripted[static_cast<size_t>(cursor)];
      if (sector >= 0 && sector < count) {
        itemNumber = sector;
        return;
      }
      Log::Warn("SpinWheel on {}: scripted prize {} is not a sector of this wheel ({} sectors): a random one instead",
                GetNode().Path(), sector, count);
    }
  }
  itemNumber = GetEngine().Gameplay().Range(0, count);
}

// The caller must set randomTime first, as it decides both the length and the distance of the
// spin.
void SpinWheel::StartSpin() {
  ChoosePrize();
  onWheelStart.Invoke();
  // A paid spin to sector 2 of 7 gets 6 * 5 = 30 s of spin timer, about 10 s of game time at
  // triple speed, and a target of 51 * 2 + 6 * 360 = 2262 degrees.
  StartSequence(SpinTheWheel(static_cast<float>(randomTime) * kTimePerTurn, TargetAngle(itemNumber, randomTime)));
}

bool SpinWheel::SpinTheWheel() {
  if (static_cast<int>(prizesToClaim.size()) > kPaidStackLimit || !CanStartSpin()) return false;
  DataHandler* data = DataHandler::Instance();
  const std::string spins = SpinsId();
  const int balance = data ? data->GetData(spins) : 0;
  Log::Info("{}", balance);
  if (balance <= 0) {
    OnInsufficentTags.Invoke();
    return false;
  }
  randomTime = kPaidTurns;
  StartSpin();
  // data is not null here: without a handler the balance is 0 and the method has already returned.
  data->DecreamentData(spins, 1);  // saves, with the advanced prize cursor
  UpdateWheel();
  return true;
}

bool SpinWheel::SpinTheWheelFree() {
  if (static_cast<int>(prizesToClaim.size()) > kFreeStackLimit || !CanStartSpin()) return false;
  randomTime = GetEngine().Gameplay().Range(3, 6);
  StartSpin();
  // The free spin pays nothing, but the advanced prize cursor must reach the file too.
  if (DataHandler* data = DataHandler::Instance()) data->Save();
  return true;
}

void SpinWheel::SetButtons(bool interactable) {
  if (Button* b = spinButton.Get()) b->SetInteractable(interactable);
  if (Button* b = ClaimBtn.Get()) b->SetInteractable(interactable);
}

Sequence SpinWheel::SpinTheWheel(float time, float maxAngle) {
  if (AudioSource* sound = GetNode().Get<AudioSource>()) sound->Play();
  // Also locks the claim button, so the stack is not claimed from it while a prize is on its way.
  SetButtons(false);
  spinning = true;
  spinPrizeOwed_ = true;
  Transform& wheel = GetTransform();
  const float startAngle = wheel.LocalEulerAngles().z;
  // Measured from where the last spin stopped: from 204 degrees to 2262 the wheel turns 2058, a
  // little under six turns.
  const float delta = maxAngle - startAngle;
  // Points into prizesCurve for the whole spin, so that list must not change meanwhile. With no
  // curves the wheel turns at a steady speed.
  const Curve* curve = prizesCurve.empty()
                           ? nullptr
                           : &prizesCurve[static_cast<size_t>(GetEngine().Gameplay().Range(0, static_cast<int>(prizesCurve.size())))];
  float timer = 0, ticks = 0;
  while (timer < time) {
    const float progress = curve ? curve->Evaluate(timer / time) : timer / time;
    wheel.SetLocalEulerAngles({0, 0, startAngle + delta * progress});
    timer += GetEngine().GetTime().DeltaTime() * kTimerSpeed;
    const float now = wheel.LocalEulerAngles().z;
    ticks += std::fabs(now - lastAngle);
    lastAngle = now;
    // At most one tick a frame, and the excess is dropped: 60 degrees on a 51 degree sector gives
    // one tick and the count restarts at 0.
    if (ticks >= anglePerItem) {
      if (Node* p = pointer.Get())
        Tweens::ShakePosition(*p, 0.01f, 2.0f, 2, 5.0f, true, false, ShakeRandomness::Full);
      onWheelTick.Invoke();
      ticks = 0;
    }
    co_await NextFrame();
  }
  // The loop ends before progress is evaluated at full time, so the exact resting angle is set
  // here.
  wheel.SetLocalEulerAngles({0, 0, startAngle + delta});
  lastAngle = wheel.LocalEulerAngles().z;
  spinning = false;
  spinPrizeOwed_ = false;
  onWheelEnd.Invoke();
  if (itemNumber >= 0 && itemNumber < static_cast<int>(prizeImgs.size()))
    if (Node* img = prizeImgs[static_cast<size_t>(itemNumber)].Get()) {
      // Back to normal size first, so the punch does not build on a scale left by an earlier one.
      img->GetTransform().SetLocalScale({1, 1, 1});
      Tweens::PunchScale(*img, {1.4f, 1.4f, 1.4f}, 0.3f, 2, 0);
    }
  const Item& prize = prizes[static_cast<size_t>(itemNumber)];
  AddRewardToStack(prize);
  Log::Info("Prize: {} Eared :{}", prize.itemID, prize.rewardAmount);
  if (SoundManager* s = SoundManager::instance.Get()) s->Play("addreward");
  SetButtons(true);
  if (Button* b = ClaimBtn.Get()) b->GetNode().SetActive(true);
}

void SpinWheel::AddRewardToStack(const Item& item) {
  prizesToClaim.push_back(item);
  if (currentStack < 0 || currentStack >= static_cast<int>(collectedRewards.size())) {
    Log::Warn("SpinWheel on {}: no display slot for prize '{}' (it still waits to be claimed)", GetNode().Path(), item.itemID);
    // Counted even without a slot, to stay in step with prizesToClaim; this is why ClearStack also
    // checks the number of slots.
    ++currentStack;
    return;
  }
  const Ref<Node>& slot = collectedRewards[static_cast<size_t>(currentStack)];
  if (Node* name = SlotChild(slot, 1))
    if (Text* t = name->Get<Text>()) t->SetText(ItemCaption(item));
  if (Node* image = SlotChild(slot, 0)) {
    image->SetActive(true);
    if (Image* i = image->Get<Image>()) i->SetSprite(SpriteRef{item.icon2});
  }
  if (Node* amount = SlotChild(slot, 2)) {
    amount->SetActive(true);
    if (Text* t = amount->Get<Text>()) t->SetText(item.isJet ? std::string("Unlocked") : fmt::format("+{}", item.rewardAmount));
  }
  ++currentStack;
}

// Helicopters need an entry in the saved data; other ids must equal one of the three currency ids
// in Statics, and without Statics they are refused.
bool SpinWheel::Grantable(const Item& item) {
  DataHandler* data = DataHandler::Instance();
  if (!data) return false;
  if (item.isJet) return data->GetJetByID(item.itemID) != nullptr;
  auto statics = Statics::Instance();
  if (!statics) return false;
  return item.itemID == statics->cash || item.itemID == statics->gold || item.itemID == statics->spins;
}

Rewards SpinWheel::Grant(const std::vector<Item>& items) {
  Rewards record;
  record.rewardId = "LuckyWheel";
  DataHandler* data = DataHandler::Instance();
  // Without a data handler nothing is granted and the record comes back empty.
  if (!data) return record;
  for (const Item& item : items) {
    if (!Grantable(item)) {
      Log::Error("SpinWheel on {}: prize '{}' is neither a currency nor a saved helicopter: not granted",
                 GetNode().Path(), item.itemID);
      continue;
    }
    if (item.isJet) {
      auto jet = data->GetJetByID(item.itemID);
      jet->unlocked = true;
      jet->bought = true;
    } else {
      data->IncreamentData(item.itemID, item.rewardAmount);
    }
    record.rewardItems.push_back(item);
  }
  return record;
}

void SpinWheel::ClaimRewards() {
  try {
    if (!prizesToClaim.empty()) {
      Log::Info("=============Claming Rewards");
      // Must come before ClearStack, which empties the list being granted.
      Rewards granted = Grant(prizesToClaim);
      PersistenceCanvas::ShowReward(granted);
    }
    if (Button* b = ClaimBtn.Get()) b->GetNode().SetActive(false);
    ClearStack();
    if (DataHandler* data = DataHandler::Instance()) {
      data->Save();
      data->Load();
    }
  } catch (const std::exception& e) {
    Log::Error("SpinWheel on {}: claim failed: {}", GetNode().Path(), e.what());
  }
}

// Grants nothing itself: called on its own it drops the waiting prizes.
void SpinWheel::ClearStack() {
  for (int i = 0; i < currentStack && i < static_cast<int>(collectedRewards.size()); ++i) {
    if (Node* image = SlotChild(collectedRewards[static_cast<size_t>(i)], 0)) image->SetActive(false);
    if (Node* name = SlotChild(collectedRewards[static_cast<size_t>(i)], 1))
      if (Text* t = name->Get<Text>()) t->SetText("");
    if (Node* amount = SlotChild(collectedRewards[static_cast<size_t>(i)], 2)) amount->SetActive(false);
  }
  // Reset together with prizesToClaim, so the next prize goes into the first slot again.
  currentStack = 0;
  prizesToClaim.clear();
}

}  // namespace sky
