// What the UI draws in one frame: textured quads in screen pixels, in draw order. UiSystem fills it from the
// canvases each rendered frame; ToSpriteBatch hands it to the renderer's sprite batcher. Kept apart from the
// batcher so layout and draw cost can be measured and tested without a GL context.
#pragma once

#include <vector>

#include "platform/scene/Math.h"

namespace sky {

namespace render {
class Texture;
class SpriteBatch;
}  // namespace render

struct UiQuad {
  Vec2 center{0.0f};        // screen pixels, origin bottom-left
  Vec2 halfSize{0.0f};
  float rotation = 0.0f;    // degrees, counter-clockwise
  Vec2 uvMin{0.0f};         // texture coordinates at the quad's upper-left (rows top first)
  Vec2 uvMax{1.0f};         // at its lower-right
  Vec4 color{1.0f};         // straight alpha
  const render::Texture* texture = nullptr;  // null: flat colour
  bool distanceField = false;                // glyph atlas
  Vec4 clip{0, 0, -1, -1};  // x, y (bottom-left), width, height in screen pixels; negative width: none
};

struct UiDrawList {
  std::vector<UiQuad> quads;
  float screenHeight = 0.0f;
  void Clear() { quads.clear(); }
};

// Appends a quad given in a node's own coordinates (`localMin`..`localMax`, axis-aligned there) through its
// local-to-screen matrix; uv at the quad's upper-left and lower-right.
void AppendLocalQuad(UiDrawList& list, const Mat4& localToScreen, Vec2 localMin, Vec2 localMax, Vec2 uvTopLeft,
                     Vec2 uvBottomRight, Vec4 color, const render::Texture* texture, bool distanceField, Vec4 clip);

// Appends the list to the batcher, flipping to its top-left origin.
void ToSpriteBatch(const UiDrawList& list, render::SpriteBatch& batch);

}  // namespace sky
