/*
 * Activates the pop-up, then grows its window from 0.6 to full size with a slight overshoot.
 */
#include "menu/MenuPopup.h"

#include "platform/time/Ease.h"
#include "platform/time/Tweens.h"

namespace sky {

void MenuPopup::Show() {
  GetNode().SetActive(true);
  if (Node* w = window.Get()) {
    w->GetTransform().SetLocalScale(Vec3{0.6f, 0.6f, 1.0f});
    Tweens::Scale(*w, Vec3{1.0f}, kPopTime).SetEase(Ease::OutBack);
  }
}

}  // namespace sky
