#include "platform/cameras/CameraAxis.h"

#include <algorithm>
#include <cmath>

namespace sky {

void CameraAxis::Set(float v) {
  if (!std::isfinite(v)) return;  // a NaN from a bad input device must not poison the camera
  const float span = maxValue - minValue;
  if (!(span > 0.0f)) {
    value = minValue;
    return;
  }
  if (wrap) {
    float t = std::fmod(v - minValue, span);
    if (t < 0.0f) t += span;
    value = minValue + t;
  } else {
    value = std::clamp(v, minValue, maxValue);
  }
}

}  // namespace sky
