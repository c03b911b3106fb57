/*
 * Resizes, changes and reads a line's points, keeping bad counts and indices from reaching outside
 * the list.
 */
#include "platform/render/LineRenderer.h"

#include "platform/base/Log.h"
#include "platform/scene/Node.h"

#include <algorithm>

namespace sky {

void LineRenderer::SetPositionCount(int count) {
  // An empty list grows with points at the origin; a negative count empties the list.
  const Vec3 last = positions.empty() ? Vec3(0.0f) : positions.back();
  positions.resize(size_t(std::max(0, count)), last);
}

void LineRenderer::SetPosition(int index, Vec3 point) {
  if (index < 0 || index >= PositionCount()) {
    Log::Warn("{}: LineRenderer.SetPosition({}) with {} points", GetNode().Path(), index, PositionCount());
    return;
  }
  positions[size_t(index)] = point;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) return Vec3(0.0f);
  return positions[size_t(index)];
}

}  // namespace sky
