// Canvas scaling: the factor that maps a canvas's design units to screen pixels. Canvas uses it in its layout
// pass each frame; layouts authored at one design resolution hold on phone and desktop aspect ratios.
#pragma once

#include <glm/vec2.hpp>

namespace sky {

enum class CanvasScaleMode {
  ConstantPixelSize,  // one design unit is `scaleFactor` pixels whatever the screen
  ScaleWithScreenSize // blend of the width and height ratios against the design resolution
};

struct CanvasScaler {
  CanvasScaleMode mode = CanvasScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1920.0f, 1080.0f};  // design resolution, pixels; both > 0
  float matchWidthOrHeight = 0.5f;                  // 0 = follow the width ratio, 1 = the height ratio
  float scaleFactor = 1.0f;                         // ConstantPixelSize only; > 0

  // Pixels per design unit for a screen of `screenSize` pixels. The ratios are blended in log space so that
  // a screen twice as wide and half as high gives 1 at a blend of 0.5, the same either way round.
  float ScaleFor(glm::vec2 screenSize) const;

  // The canvas's size in design units on that screen.
  glm::vec2 CanvasSizeFor(glm::vec2 screenSize) const { return screenSize / ScaleFor(screenSize); }
};

}  // namespace sky
