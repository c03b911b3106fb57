/*
 * Samples keyframed curves. Both lookups bisect the key list, so keys must be in time order;
 * Evaluate blends the two neighbouring keys with a cubic Hermite polynomial, while EvaluateStep
 * takes the earlier one. Steps sorts the keys it is given, but Linear and EaseInOut rely on t0 not
 * being after t1.
 */
#include "platform/anim/Curve.h"

#include <algorithm>
#include <cmath>

namespace sky {

float Curve::Evaluate(float t) const {
  if (keys.empty()) return 0.0f;
  if (std::isnan(t) || t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // First key after t; keys are few per curve, but clips may be long, so bisect.
  const auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const CurveKey& k) { return v < k.time; });
  // The early returns leave t strictly between the first and last times, so both neighbours exist.
  const CurveKey& a = *(it - 1);
  const CurveKey& b = *it;
  const float dt = b.time - a.time;
  if (!(dt > 0.0f)) return b.value;
  // An infinite tangent would turn the sum below into infinity or NaN.
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  const float s = (t - a.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Tangents are slopes per unit of time, so dt scales them to the 0..1 span. Halfway, s = 0.5
  // gives the weights 0.5, 0.125, 0.5 and -0.125.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

float Curve::EvaluateStep(float t) const {
  if (keys.empty()) return 0.0f;
  if (std::isnan(t) || t < keys.front().time) return keys.front().value;
  const auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const CurveKey& k) { return v < k.time; });
  return (it - 1)->value;
}

void Curve::Sort() {
  // Stable, so keys sharing a time keep their given order and EvaluateStep returns the last of
  // them.
  std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& x, const CurveKey& y) { return x.time < y.time; });
}

Curve Curve::Constant(float value) { return Curve{{CurveKey{0.0f, value, 0.0f, 0.0f}}}; }

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return Curve{{CurveKey{t0, v0, slope, slope}, CurveKey{t1, v1, slope, slope}}};
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
  return Curve{{CurveKey{t0, v0, 0.0f, 0.0f}, CurveKey{t1, v1, 0.0f, 0.0f}}};
}

Curve Curve::Steps(const std::vector<CurveKey>& stepKeys) {
  Curve c{stepKeys};
  for (auto& k : c.keys) k.inTangent = k.outTangent = kStep;
  c.Sort();
  return c;
}

}  // namespace sky
