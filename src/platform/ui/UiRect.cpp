/*
 * Places a widget's rect inside its parent and keeps the Transform's position and the anchored
 * position in step. LayOut remembers the parent rect, and the setters place against it at once;
 * before the first layout they change only the settings. The screen queries go through the node's
 * world matrix, so they follow its rotation and scale.
 */
#include "platform/ui/UiRect.h"

#include "platform/scene/Node.h"
#include "platform/scene/Transform.h"

namespace sky {

void UiRect::WritePosition(Vec2 p) {
  Transform& t = GetTransform();
  const Vec3 lp = t.LocalPosition();
  if (lp.x != p.x || lp.y != p.y) t.SetLocalPosition({p.x, p.y, lp.z});
  // Recorded even when the Transform already matched, because LayOut takes any difference from
  // this value as an outside move.
  written_ = p;
}

void UiRect::SetAnchoredPosition(Vec2 p) {
  anchoredPosition = p;
  if (laidOut_) WritePosition(PlaceRect(Settings(), parentRect_).localPosition);
}

void UiRect::SetSize(Vec2 size) {
  sizeDelta = SizeDeltaFor(Settings(), parentRect_, size);
  if (laidOut_) {
    const RectPlacement p = PlaceRect(Settings(), parentRect_);
    rect_ = p.rect;
    WritePosition(p.localPosition);
  }
}

void UiRect::LayOut(const Rect& parentRect) {
  if (laidOut_) {
    const Vec3 lp = GetTransform().LocalPosition();
    // Something moved the Transform since our last write: that move is the truth.
    if (lp.x != written_.x || lp.y != written_.y) anchoredPosition = AnchoredPositionFor(Settings(), parentRect_, {lp.x, lp.y});
  }
  // Stored only after the check above, which must read the moved position against the parent rect
  // it was written for.
  parentRect_ = parentRect;
  const RectPlacement p = PlaceRect(Settings(), parentRect);
  rect_ = p.rect;
  WritePosition(p.localPosition);
  laidOut_ = true;
}

void UiRect::LayOutAsRoot(Vec2 size) {
  // The origin is the pivot: size 1920 x 1080 with pivot (0.5, 0.5) gives a corner at (-960,
  // -540).
  rect_ = Rect{-pivot * size, size};
  parentRect_ = rect_;
  written_ = Vec2(GetTransform().LocalPosition());
  laidOut_ = true;
}

std::array<Vec2, 4> UiRect::ScreenCorners() const { return RectCorners(GetTransform().LocalToWorld(), rect_); }

bool UiRect::ContainsScreenPoint(Vec2 screen) const {
  return RectContainsWorldPoint(GetTransform().LocalToWorld(), rect_, screen);
}

Vec2 UiRect::ScreenCenter() const {
  return Vec2(GetTransform().LocalToWorld() * Vec4(rect_.Center(), 0.0f, 1.0f));
}

Vec2 UiRect::ScreenToLocal(Vec2 screen) const {
  return Vec2(GetTransform().WorldToLocal() * Vec4(screen, 0.0f, 1.0f));
}

}  // namespace sky
