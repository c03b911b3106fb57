/*
 * Stateless arithmetic for scroll positions, snap stops, easing and value rounding. Degenerate
 * input such as fewer than two stops, no travel or an empty track yields 0 instead of a division
 * by zero.
 */
#include "platform/ui/ScrollSnap.h"

#include <algorithm>
#include <cmath>

namespace sky {

float SnapPoint(int index, int count) {
  if (count < 2) return 0.0f;
  index = std::clamp(index, 0, count - 1);
  return static_cast<float>(index) / static_cast<float>(count - 1);
}

int NearestSnapIndex(float position, int count) {
  if (count < 2 || std::isnan(position)) return 0;
  const float scaled = std::clamp(position, 0.0f, 1.0f) * static_cast<float>(count - 1);
  // Position 0.5 among 4 stops scales to 1.5, and adding a half before the floor gives stop 2.
  return std::clamp(static_cast<int>(std::floor(scaled + 0.5f)), 0, count - 1);
}

int PageTurnFromDrag(float dx, float threshold) {
  // Written as a negated comparison so that a NaN drag also turns no page.
  if (!(std::fabs(dx) > threshold)) return 0;
  return dx > 0.0f ? -1 : 1;
}

float EaseTowards(float value, float target, float rate, float seconds, float epsilon) {
  if (seconds <= 0.0f || rate <= 0.0f) return value;
  // Exponential factors multiply, so two steps of half the time leave the same distance as one
  // full step.
  const float next = target + (value - target) * std::exp(-rate * seconds);
  return std::fabs(next - target) <= epsilon ? target : next;
}

float ContentOffsetFor(float normalized, float contentSize, float viewportSize) {
  const float travel = std::max(contentSize - viewportSize, 0.0f);
  return std::clamp(normalized, 0.0f, 1.0f) * travel;
}

float NormalizedFromOffset(float offset, float contentSize, float viewportSize) {
  const float travel = contentSize - viewportSize;
  if (travel <= 0.0f) return 0.0f;
  return std::clamp(offset / travel, 0.0f, 1.0f);
}

float NormalizedAlongTrack(float coordinate, float trackMin, float trackLength) {
  if (!(trackLength > 0.0f)) return 0.0f;
  return std::clamp((coordinate - trackMin) / trackLength, 0.0f, 1.0f);
}

float QuantizeValue(float value, float min, float max, bool wholeNumbers, int steps) {
  if (std::isnan(value)) value = min;
  const float lo = std::min(min, max), hi = std::max(min, max);
  value = std::clamp(value, lo, hi);
  if (steps >= 2 && hi > lo) {
    const float step = (hi - lo) / static_cast<float>(steps - 1);
    // For 0 to 10 in 5 steps the step is 2.5, so 6 gives 2.4, rounds to 2 and becomes 5.
    value = lo + std::round((value - lo) / step) * step;
  }
  // The inner bounds keep rounding inside the range: with 0.5 to 2.5, the value 2.5 rounds to 3
  // and is brought back to 2.
  if (wholeNumbers) value = std::clamp(std::round(value), std::ceil(lo), std::floor(hi));
  return value;
}

}  // namespace sky
