// Easing curves for tweens: map progress 0..1 to an eased 0..1 (back and elastic overshoot).
#pragma once

namespace sky {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

float Evaluate(Ease ease, float t);

// Content names of the curves (a tween's easing set with the scene).
template <class E>
struct EnumNames;
template <>
struct EnumNames<Ease> {
  static constexpr const char* names[] = {
      "Linear",    "InSine",    "OutSine",      "InOutSine",  "InQuad",     "OutQuad",      "InOutQuad",
      "InCubic",   "OutCubic",  "InOutCubic",   "InBack",     "OutBack",    "InOutBack",    "InElastic",
      "OutElastic", "InOutElastic", "InBounce", "OutBounce",  "InOutBounce"};
};

}  // namespace sky
