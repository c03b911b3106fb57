/*
 * Turns a strip of pages by moving it to a target position. Arrows and finished drags step
 * currentPage and targetPos together, then MovePage starts the tween and repaints the indicator; a
 * tap on the indicator sets both from the Pos table instead. During a drag the strip is placed
 * directly, and targetPos stays untouched so that a short drag can return to it.
 */
#include "menu/SwipeController.h"

#include <cmath>

#include "core/SoundManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/PointerEvent.h"
#include "platform/services/DeviceFacts.h"
#include "platform/time/Tweens.h"

namespace sky {

void SwipeController::OnFirstActivated() {
  Time& time = GetEngine().GetTime();
  time.SetTimeScale(1.0f);
  time.SetFixedDeltaTime(0.02f);
  currentPage = 1;
  // Wherever the strip stands at this moment counts as page 1; later steps add or subtract
  // pageStep from here.
  if (UiRect* strip = levelPagesRect.Get()) targetPos = strip->GetTransform().LocalPosition();
  const int width = GetEngine().System<DeviceFacts>().ScreenWidth();
  // Whole-number division: a screen 1000 pixels wide gives 66, not 66.7.
  dragThreshold = static_cast<float>(width / kThresholdDivisor);
  UpdateBar();
  Log::Info("-----------Swip swip");
}

void SwipeController::UpdateBar() {
  for (size_t i = 0; i < barImage.size(); ++i) {
    Image* img = barImage[i].Get();
    if (!img) continue;
    const bool open = static_cast<int>(i) == currentPage - 1;
    // An empty sprite reference leaves the image's own sprite in place, so the dots can differ by
    // colour alone.
    if (!(open ? barOpen : barClosed).Empty()) img->sprite = open ? barOpen : barClosed;
    img->color = open ? barOpenColor : barClosedColor;
  }
}

void SwipeController::MovePage() {
  if (SoundManager* s = SoundManager::instance.Get()) s->Play("hwr");
  // The running tween is stopped first, so that two moves never pull the strip towards different
  // targets.
  move_.Kill();
  if (UiRect* strip = levelPagesRect.Get())
    move_ = Tweens::MoveLocal(strip->GetNode(), targetPos, tweenTime).SetEase(tweenType);
  UpdateBar();
}

void SwipeController::Next() {
  if (currentPage < maxPage) {
    ++currentPage;
    targetPos += pageStep;
    MovePage();
  }
  // Raised outside the check, so at the last page listeners get the same number again.
  OnPageChanged.Invoke(currentPage);
}

void SwipeController::Previous() {
  if (currentPage > 1) {
    --currentPage;
    targetPos -= pageStep;
    MovePage();
  }
  OnPageChanged.Invoke(currentPage);
}

void SwipeController::EndDrag(float pressX, float releaseX) {
  const float dx = releaseX - pressX;
  // The distance is in screen pixels, like the threshold; a drag exactly as long as the threshold
  // does not turn the page.
  if (std::fabs(dx) > dragThreshold) {
    if (dx > 0) Previous();  // the finger moved right: back a page
    else Next();
  } else {
    // targetPos has not changed, so this moves the strip back to the current page.
    MovePage();  // springs back
  }
}

void SwipeController::BarToOpen(int barToOpen) {
  // The index is 0-based while currentPage is 1-based: index 2 opens page 3. Pos sets the upper
  // limit.
  if (barToOpen < 0 || barToOpen >= static_cast<int>(Pos.size())) {
    Log::Warn("SwipeController on {}: no page {} to open", GetNode().Path(), barToOpen);
    return;
  }
  if (SoundManager* s = SoundManager::instance.Get()) s->Play("hwr");
  currentPage = barToOpen + 1;
  UpdateBar();
  targetPos = Pos[static_cast<size_t>(barToOpen)];
  move_.Kill();
  if (UiRect* strip = levelPagesRect.Get())
    move_ = Tweens::MoveLocal(strip->GetNode(), targetPos, tweenTime).SetEase(tweenType);
}

// The strip follows the finger while it is held, in the strip parent's units.
void SwipeController::OnDragBegin(const PointerEvent&) {
  // Without this, a tween still running would fight the finger for the strip's position.
  move_.Kill();
  if (UiRect* strip = levelPagesRect.Get()) dragStart_ = strip->GetTransform().LocalPosition();
}

void SwipeController::OnDrag(const PointerEvent& e) {
  UiRect* strip = levelPagesRect.Get();
  if (!strip || !strip->GetNode().Parent()) return;
  const float scale = strip->GetNode().Parent()->GetTransform().LossyScale().x;
  // Pointer pixels are divided by the parent's scale: 100 pixels at scale 2 move the strip 50
  // local units. A scale of zero or less counts as 1.
  const float dx = (e.position.x - e.pressPosition.x) / (scale > 0 ? scale : 1.0f);
  strip->GetTransform().SetLocalPosition(dragStart_ + Vec3{dx, 0, 0});
}

void SwipeController::OnDragEnd(const PointerEvent& e) { EndDrag(e.pressPosition.x, e.position.x); }

}  // namespace sky
