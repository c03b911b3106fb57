/*
 * Replays an entrance by snapping scale and opacity to their start values and tweening both back
 * to rest.
 */
#include "panels/TweenAnimation.h"

#include "platform/scene/Node.h"
#include "platform/time/Tweens.h"
#include "platform/ui/OpacityGroup.h"

namespace sky {

void TweenAnimation::OnWake() { restScale_ = GetTransform().LocalScale(); }

void TweenAnimation::OnEnabled() {
  if (playOnEnable) Restart();
}

void TweenAnimation::Restart() {
  scale_.Kill();
  fade_.Kill();
  // Starts from the scale stored in OnWake, not the current one, so restarting mid-tween cannot
  // shrink the node.
  GetTransform().SetLocalScale(restScale_ * fromScale);
  scale_ = Tweens::Scale(GetNode(), restScale_, duration).SetEase(ease);
  if (OpacityGroup* group = GetNode().Get<OpacityGroup>()) {
    group->SetOpacity(fromOpacity);
    fade_ = Tweens::Opacity(*group, 1.0f, duration);
  }
}

}  // namespace sky
