// One input axis of a free-look camera: a value that player input moves, either wrapping (the orbit angle,
// degrees 0..360) or clamped (the height across the rings, 0..1). Written by touch look and recentring.
#pragma once

namespace sky {

struct CameraAxis {
  float value = 0.0f;     // current value
  float minValue = 0.0f;  // lower end of the range
  float maxValue = 1.0f;  // upper end of the range
  bool wrap = false;      // true: the range is a circle (value leaving one end enters at the other)

  static void Reflect(auto& r) {
    r.Field("value", &CameraAxis::value);
    r.Field("minValue", &CameraAxis::minValue);
    r.Field("maxValue", &CameraAxis::maxValue);
    r.Field("wrap", &CameraAxis::wrap);
  }

  // Moves the value by `delta` and brings it back into the range.
  void Add(float delta) { Set(value + delta); }
  void Set(float v);
};

}  // namespace sky
