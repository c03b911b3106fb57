/*
 * Converts node-local quads to rotated screen quads, then hands them to the sprite batcher in the
 * same order. AppendLocalQuad reduces the matrix to a centre, half size and angle, with y up;
 * ToSpriteBatch later flips y for the batcher, so screenHeight must be set by then.
 */
#include "platform/ui/UiDrawList.h"

#include "platform/render/SpriteBatch.h"

#include <cmath>

namespace sky {

void AppendLocalQuad(UiDrawList& list, const Mat4& m, Vec2 localMin, Vec2 localMax, Vec2 uvTopLeft, Vec2 uvBottomRight,
                     Vec4 color, const render::Texture* texture, bool distanceField, Vec4 clip) {
  if (!(color.a > 0.0f)) return;  // fully transparent: nothing to draw
  const Vec2 c = (localMin + localMax) * 0.5f, h = (localMax - localMin) * 0.5f;
  const Vec2 centre = Vec2(m * Vec4(c, 0.0f, 1.0f));
  // A zero w leaves out the translation, so the vector's length is the scaled half width.
  const Vec2 xAxis = Vec2(m * Vec4(h.x, 0.0f, 0.0f, 0.0f));
  const Vec2 yAxis = Vec2(m * Vec4(0.0f, h.y, 0.0f, 0.0f));
  UiQuad q;
  q.center = centre;
  q.halfSize = {std::sqrt(xAxis.x * xAxis.x + xAxis.y * xAxis.y), std::sqrt(yAxis.x * yAxis.x + yAxis.y * yAxis.y)};
  if (!(q.halfSize.x > 0.0f && q.halfSize.y > 0.0f)) return;
  q.rotation = (xAxis.x == 0.0f && xAxis.y == 0.0f) ? 0.0f : std::atan2(xAxis.y, xAxis.x) * 57.29577951f;
  // An x scale of -1 reads as a half turn; swapping v below turns that into a plain left-right
  // mirror.
  q.uvMin = uvTopLeft;
  q.uvMax = uvBottomRight;
  // A mirrored node (negative scale on one axis) shows its texture mirrored too.
  if (xAxis.x * yAxis.y - xAxis.y * yAxis.x < 0.0f) std::swap(q.uvMin.y, q.uvMax.y);
  q.color = color;
  q.texture = texture;
  q.distanceField = distanceField;
  q.clip = clip;
  list.quads.push_back(q);
}

void ToSpriteBatch(const UiDrawList& list, render::SpriteBatch& batch) {
  const float h = list.screenHeight;
  for (const UiQuad& q : list.quads) {
    render::Sprite s;
    const Vec2 c{q.center.x, h - q.center.y};
    s.min = c - q.halfSize;
    s.max = c + q.halfSize;
    s.uvMin = q.uvMin;
    s.uvMax = q.uvMax;
    s.colour = q.color;
    s.texture = q.texture;
    s.distanceField = q.distanceField;
    // Counter-clockwise with y up is counter-clockwise on screen too; the batcher counts clockwise.
    s.rotation = -q.rotation;
    // The clip's upper edge becomes its origin: in a 1080 high screen, y 100 with height 50 gives
    // 930.
    if (q.clip.z >= 0.0f) s.clip = {q.clip.x, h - (q.clip.y + q.clip.w), q.clip.z, q.clip.w};
    batch.Add(s);
  }
}

}  // namespace sky
