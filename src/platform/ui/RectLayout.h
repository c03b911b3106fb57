// Rect layout maths: where a widget rectangle sits inside its parent from anchors, pivot, anchored position and
// size. Pure functions used by UiRect's layout pass (each frame, for dirty rects) and by the hit tester.
// Coordinates are y-up; a rect's own coordinates have their origin at its pivot.
#pragma once

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

namespace sky {

// An axis-aligned rectangle; `min` is the lower-left corner.
struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};

  glm::vec2 Max() const { return min + size; }
  glm::vec2 Center() const { return min + size * 0.5f; }
  // Edges count as inside, so adjacent widgets never leave a gap a tap can fall through.
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
  bool operator==(const Rect&) const = default;
};

// What content sets on a rect; the same names as UiRect's fields.
struct RectSettings {
  glm::vec2 anchorMin{0.5f};        // 0..1 of the parent rect, lower-left anchor
  glm::vec2 anchorMax{0.5f};        // 0..1 of the parent rect, upper-right anchor
  glm::vec2 pivot{0.5f};            // 0..1 of this rect: the point placed and rotated about
  glm::vec2 anchoredPosition{0.0f}; // pivot offset from the pivot-weighted anchor point, parent units
  glm::vec2 sizeDelta{100.0f};      // size beyond the anchors' span, parent units
};

// The result of placing a rect in its parent.
struct RectPlacement {
  glm::vec2 localPosition{0.0f};  // this pivot relative to the parent's pivot
  Rect rect;                      // this rect in its own coordinates (origin at its pivot)
};

// The anchor point the anchored position is measured from, relative to the parent's pivot.
glm::vec2 AnchorReference(const RectSettings& settings, const Rect& parentRect);

// Places `settings` inside `parentRect` (the parent's rect in the parent's own coordinates).
RectPlacement PlaceRect(const RectSettings& settings, const Rect& parentRect);

// The anchored position that puts the pivot at `localPosition`: used when a node is moved by its transform
// (tweens of the local position, reparenting that keeps the place on screen).
glm::vec2 AnchoredPositionFor(const RectSettings& settings, const Rect& parentRect, glm::vec2 localPosition);

// The size delta that gives the rect `size` with its current anchors.
glm::vec2 SizeDeltaFor(const RectSettings& settings, const Rect& parentRect, glm::vec2 size);

// Local matrix of a rect: translate to its local position, rotate about z (degrees, counter-clockwise), scale.
glm::mat4 RectLocalMatrix(glm::vec2 localPosition, float rotationDegrees, glm::vec2 scale);

// The rect's four corners through `localToWorld`, counter-clockwise from the lower left.
std::array<glm::vec2, 4> RectCorners(const glm::mat4& localToWorld, const Rect& rect);

// Whether a world point falls in the rect seen through `localToWorld` (rotation and scale included).
// A rect with a degenerate matrix (scale 0) contains nothing.
bool RectContainsWorldPoint(const glm::mat4& localToWorld, const Rect& rect, glm::vec2 worldPoint);

}  // namespace sky
