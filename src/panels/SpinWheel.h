// The lucky wheel panel. A paid spin costs one "spins"; a free spin comes from a rewarded video. Each spin
// turns the wheel several full turns along a randomly chosen easing curve and stops on a prize chosen
// beforehand (first from the scripted list in the saved game, then at random). Won prizes wait in a stack of
// slots beside the wheel until the claim button grants them all and opens the reward panel.
//
// A spin starts only with a free slot for its prize and at least one prize on the wheel, and never over a
// running spin; a free spin refused for that reason tells its caller, which keeps it as a "spins" unit.
// Prizes still waiting when the wheel goes away are granted then, so nothing won is lost.
#pragma once

#include <string>
#include <vector>

#include "core/Item.h"
#include "core/Rewards.h"
#include "platform/anim/Curve.h"
#include "platform/content/HandlerList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/time/Sequence.h"

namespace sky {


class SpinWheel final : public Component {
 public:
  static constexpr int kPaidTurns = 6;
  static constexpr float kTimePerTurn = 5.0f;   // seconds of spin timer per full turn
  static constexpr float kTimerSpeed = 3.0f;    // the spin timer runs at three times game time
  static constexpr int kPaidStackLimit = 5;     // a paid spin is refused with more than this many waiting
  static constexpr int kFreeStackLimit = 3;     // a free spin is refused with more than this many waiting
  static constexpr int kButtonStackLimit = 4;   // the spin button is live with fewer than this many waiting

  HandlerList onWheelStart, onWheelEnd, onWheelTick;
  HandlerList OnInsufficentTags;
  std::vector<Ref<Node>> prizeImgs;
  Ref<Text> spinCount;
  std::vector<Item> prizesToClaim;
  std::vector<Item> prizes;
  std::vector<Curve> prizesCurve;
  Ref<Node> pointer;
  Ref<Button> spinButton, ClaimBtn;
  std::vector<Ref<Node>> collectedRewards;
  int currentStack = 0;
  bool spinning = false;
  float anglePerItem = 0;
  int randomTime = 0;
  int itemNumber = 0;
  float lastAngle = 0;

  static void Reflect(auto& r) {
    r.Field("onWheelStart", &SpinWheel::onWheelStart);
    r.Field("onWheelEnd", &SpinWheel::onWheelEnd);
    r.Field("onWheelTick", &SpinWheel::onWheelTick);
    r.Field("OnInsufficentTags", &SpinWheel::OnInsufficentTags);
    r.Field("prizeImgs", &SpinWheel::prizeImgs);
    r.Field("spinCount", &SpinWheel::spinCount);
    r.Field("prizesToClaim", &SpinWheel::prizesToClaim);
    r.Field("prizes", &SpinWheel::prizes);
    r.Field("prizesCurve", &SpinWheel::prizesCurve);
    r.Field("pointer", &SpinWheel::pointer);
    r.Field("spinButton", &SpinWheel::spinButton);
    r.Field("ClaimBtn", &SpinWheel::ClaimBtn);
    r.Field("collectedRewards", &SpinWheel::collectedRewards);
    r.Field("currentStack", &SpinWheel::currentStack);
    r.Field("spinning", &SpinWheel::spinning);
    r.Field("anglePerItem", &SpinWheel::anglePerItem);
    r.Field("randomTime", &SpinWheel::randomTime);
    r.Field("itemNumber", &SpinWheel::itemNumber);
    r.Field("lastAngle", &SpinWheel::lastAngle);
    r.Op("UpdateWheel", &SpinWheel::UpdateWheel);
    r.Op("SpinTheWheel", &SpinWheel::SpinPaid);
    r.Op("SpinTheWheelFree", &SpinWheel::SpinFree);
    r.Op("ClaimRewards", &SpinWheel::ClaimRewards);
    r.Op("ClearStack", &SpinWheel::ClearStack);
  }

  // The remembered wheel, else the first one on screen in the loaded scenes (remembered), else null. On screen:
  // live, and not inside a closed panel.
  static SpinWheel* Instance();
  bool OnScreen() const;

  void OnDisabled();
  void OnFirstActivated();

  void UpdateWheel();
  // Paid spin; false when it did not start.
  bool SpinTheWheel();
  // Free spin; false when it could not start (the caller keeps it).
  bool SpinTheWheelFree();
  void ClaimRewards();
  void ClearStack();
  Sequence SpinTheWheel(float time, float maxAngle);
  void AddRewardToStack(const Item& item);

  // Whether the data handler can grant this prize (a currency it holds or a saved helicopter).
  static bool Grantable(const Item& item);
  // The angle the wheel rests at for sector `index` after `turns` full turns.
  float TargetAngle(int index, int turns) const { return anglePerItem * static_cast<float>(index) + turns * 360.0f; }

 private:
  void SpinPaid() { SpinTheWheel(); }
  void SpinFree() { SpinTheWheelFree(); }
  bool CanStartSpin() const;
  void ChoosePrize();
  void StartSpin();
  // Grants the items and returns the record of what was granted (ungrantable ones logged and left out).
  Rewards Grant(const std::vector<Item>& items);
  void SetButtons(bool interactable);

  static inline Ref<SpinWheel> remembered_;
  bool spinPrizeOwed_ = false;  // a spin is running: its prize is owed if the wheel goes away
};

}  // namespace sky
