/*
 * Makes a button pulse when clicked: OnWake hooks Anim to the click through a weak ref, so a click
 * after this component is gone does nothing.
 */
#include "panels/ButtonAnimation.h"

#include "platform/base/Log.h"
#include "platform/scene/Node.h"
#include "platform/time/Tweens.h"
#include "platform/ui/Button.h"

namespace sky {

void ButtonAnimation::OnWake() {
  btn = Ref<Button>(GetNode().Get<Button>());
  Button* b = btn.Get();
  if (!b) {
    Log::Warn("ButtonAnimation on {}: no Button on the node", GetNode().Path());
    return;
  }
  Ref<ButtonAnimation> self(this);
  b->onClick.AddListener([self] {
    if (ButtonAnimation* a = self.Get()) a->Anim();
  });
}

void ButtonAnimation::Anim() {
  Tweens::Scale(GetNode(), upScale, kStepTime);
  // Delayed by the first tween's length, so shrinking starts as growing ends.
  Tweens::Scale(GetNode(), Vec3{1.0f}, kStepTime).SetDelay(kStepTime);
}

}  // namespace sky
