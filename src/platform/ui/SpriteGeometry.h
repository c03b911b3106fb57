// Geometry of an image widget: a plain quad, a nine-slice frame, or a partly filled bar or gauge, as textured
// quads in the widget rect's coordinates. Image builds it when its rect, sprite or fill changes. Quads stay
// rectangles in the rect's own axes, so the sprite batcher can draw them rotated with their node; a clockwise
// sweep is made of thin strips for the same reason.
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/ui/RectLayout.h"

namespace sky {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };  // left to right, bottom to top, clockwise from 12 o'clock

struct SpriteFrame {
  glm::vec2 uvMin{0.0f};       // region of the texture, v up
  glm::vec2 uvMax{1.0f};
  glm::vec2 pixelSize{1.0f};   // the region's size in texture pixels
  glm::vec4 border{0.0f};      // nine-slice insets in pixels: left, bottom, right, top
};

struct SpriteQuad {
  glm::vec2 min{0.0f}, max{0.0f};      // rect coordinates
  glm::vec2 uvMin{0.0f}, uvMax{1.0f};  // texture coordinates at min and max (v up)
};

struct ImageShape {
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;     // 0..1, Filled only
  float borderScale = 1.0f;    // design units per border pixel, Sliced only
  int sweepStrips = 64;        // Radial360: horizontal strips across the rect (about one per 2 screen pixels)
};

// Appends the image's quads to `out`.
void BuildImageGeometry(const Rect& rect, const SpriteFrame& frame, const ImageShape& shape, std::vector<SpriteQuad>& out);

}  // namespace sky
