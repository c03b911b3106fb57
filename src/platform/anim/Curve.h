// The one curve type of the engine: keyframes with Hermite tangents, evaluated at a time. Animation clips key
// their properties with it; game code uses it for easing curves set in content (a wheel's spin profiles).
#pragma once

#include <limits>
#include <vector>

namespace sky {

struct CurveKey {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key; infinite holds the previous value (a step)
  float outTangent = 0.0f;  // slope leaving the key; infinite holds this value until the next key

  static void Reflect(auto& r) {
    r.Field("time", &CurveKey::time);
    r.Field("value", &CurveKey::value);
    r.Field("inTangent", &CurveKey::inTangent);
    r.Field("outTangent", &CurveKey::outTangent);
  }
};

class Curve {
 public:
  std::vector<CurveKey> keys;  // sorted by time (Sort() puts them in order after loading)

  // Before the first key and after the last the curve holds their values; no keys evaluate to 0.
  float Evaluate(float t) const;
  // The value of the last key at or before t, ignoring tangents (switches such as on/off).
  float EvaluateStep(float t) const;
  float StartTime() const { return keys.empty() ? 0.0f : keys.front().time; }
  float EndTime() const { return keys.empty() ? 0.0f : keys.back().time; }
  void Sort();

  static Curve Constant(float value);
  static Curve Linear(float t0, float v0, float t1, float v1);
  static Curve EaseInOut(float t0, float v0, float t1, float v1);  // flat tangents at both ends
  static Curve Steps(const std::vector<CurveKey>& keys);          // holds each value until the next key

  static constexpr float kStep = std::numeric_limits<float>::infinity();

  static void Reflect(auto& r) { r.Field("keys", &Curve::keys); }
};

}  // namespace sky
