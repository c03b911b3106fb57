/*
 * Turns anchors, pivot and offsets into a position and a pivot-centred rectangle, and back again.
 * PlaceRect is the forward step; AnchoredPositionFor and SizeDeltaFor undo its two halves and must
 * change together with it. The matrix helpers then carry such a rectangle into world space for its
 * corners and for hit tests.
 */
#include "platform/ui/RectLayout.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat2x2.hpp>

namespace sky {

glm::vec2 AnchorReference(const RectSettings& settings, const Rect& parentRect) {
  const glm::vec2 lo = parentRect.min + parentRect.size * settings.anchorMin;
  const glm::vec2 hi = parentRect.min + parentRect.size * settings.anchorMax;
  return lo + (hi - lo) * settings.pivot;
}

// With a parent 200 wide, anchors 0 and 1, and a size delta of -20, the span is 200 and the width
// 180; a pivot of 0.5 puts rect.min.x at -90.
RectPlacement PlaceRect(const RectSettings& settings, const Rect& parentRect) {
  RectPlacement out;
  const glm::vec2 span = parentRect.size * (settings.anchorMax - settings.anchorMin);
  const glm::vec2 size = span + settings.sizeDelta;
  out.localPosition = AnchorReference(settings, parentRect) + settings.anchoredPosition;
  out.rect.size = size;
  out.rect.min = -settings.pivot * size;
  return out;
}

glm::vec2 AnchoredPositionFor(const RectSettings& settings, const Rect& parentRect, glm::vec2 localPosition) {
  return localPosition - AnchorReference(settings, parentRect);
}

glm::vec2 SizeDeltaFor(const RectSettings& settings, const Rect& parentRect, glm::vec2 size) {
  return size - parentRect.size * (settings.anchorMax - settings.anchorMin);
}

glm::mat4 RectLocalMatrix(glm::vec2 localPosition, float rotationDegrees, glm::vec2 scale) {
  // glm multiplies on the right, so a point is scaled first, then rotated, then moved. Another
  // order would skew the rect or shift its pivot.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(localPosition, 0.0f));
  if (rotationDegrees != 0.0f) m = glm::rotate(m, glm::radians(rotationDegrees), glm::vec3(0, 0, 1));
  return glm::scale(m, glm::vec3(scale, 1.0f));
}

std::array<glm::vec2, 4> RectCorners(const glm::mat4& localToWorld, const Rect& rect) {
  const glm::vec2 lo = rect.min, hi = rect.Max();
  const glm::vec2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  std::array<glm::vec2, 4> out{};
  for (int i = 0; i < 4; ++i) out[i] = glm::vec2(localToWorld * glm::vec4(local[i], 0.0f, 1.0f));
  return out;
}

bool RectContainsWorldPoint(const glm::mat4& localToWorld, const Rect& rect, glm::vec2 worldPoint) {
  // Only the xy plane matters for the screen: invert the 2x2 part plus translation.
  const glm::mat2 a{glm::vec2(localToWorld[0]), glm::vec2(localToWorld[1])};
  const float det = a[0][0] * a[1][1] - a[1][0] * a[0][1];
  // Must come before the inverse, which divides by the determinant. The negated test also turns
  // away NaN.
  if (!(std::fabs(det) > 1e-12f)) return false;
  const glm::vec2 local = glm::inverse(a) * (worldPoint - glm::vec2(localToWorld[3]));
  return rect.Contains(local);
}

}  // namespace sky
