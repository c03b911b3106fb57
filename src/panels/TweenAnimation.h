// A small text or badge animation a panel restarts on its entrance: from a start scale and opacity to the
// node's resting look over a duration on game time, with an easing. Restart() plays it again from the start.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/time/Ease.h"
#include "platform/time/Tween.h"

namespace sky {

class TweenAnimation final : public Component {
 public:
  float fromScale = 0.6f;     // = 0.6, uniform scale at the start
  float fromOpacity = 0.0f;   // = 0, opacity at the start (needs an OpacityGroup on the node; none: skipped)
  float duration = 0.3f;      // = 0.3 s
  Ease ease = Ease::OutBack;  // = OutBack
  bool playOnEnable = false;  // = false: wait for Restart

  static void Reflect(auto& r) {
    r.Field("fromScale", &TweenAnimation::fromScale).Min(0);
    r.Field("fromOpacity", &TweenAnimation::fromOpacity).Range(0, 1);
    r.Field("duration", &TweenAnimation::duration).Min(0);
    r.Field("ease", &TweenAnimation::ease);
    r.Field("playOnEnable", &TweenAnimation::playOnEnable);
    r.Op("Restart", &TweenAnimation::Restart);
  }

  void OnWake();
  void OnEnabled();
  void Restart();

 private:
  Vec3 restScale_{1.0f};
  Tween scale_, fade_;
};

}  // namespace sky
