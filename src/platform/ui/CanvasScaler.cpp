#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace sky {

float CanvasScaler::ScaleFor(glm::vec2 screenSize) const {
  if (mode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  // A zero-sized screen (minimised window) or bad design size keeps the last sane factor of 1.
  if (!(screenSize.x > 0.0f && screenSize.y > 0.0f && referenceResolution.x > 0.0f && referenceResolution.y > 0.0f))
    return 1.0f;
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float logW = std::log2(screenSize.x / referenceResolution.x);
  const float logH = std::log2(screenSize.y / referenceResolution.y);
  return std::exp2(logW + (logH - logW) * match);
}

}  // namespace sky
