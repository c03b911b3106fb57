// A widget's rectangle: anchors in its parent, pivot, anchored position and size. Every UI node carries one;
// the node's Transform holds the pivot's place (written by the layout pass), rotation and scale. UiSystem lays
// rects out before pointer routing and before drawing; a move of the Transform (a tween of the local position,
// a reparent that keeps the place on screen) is taken back into the anchored position.
#pragma once

#include <array>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/ui/RectLayout.h"

namespace sky {

class UiRect : public Component {
 public:
  Vec2 anchorMin{0.5f};         // = (0.5, 0.5), fraction of the parent rect
  Vec2 anchorMax{0.5f};         // = (0.5, 0.5)
  Vec2 pivot{0.5f};             // = (0.5, 0.5), fraction of this rect
  Vec2 anchoredPosition{0.0f};  // design units from the anchor point to the pivot
  Vec2 sizeDelta{100.0f};       // = (100, 100), design units beyond the anchors' span

  static void Reflect(auto& r) {
    r.Field("anchorMin", &UiRect::anchorMin).Range(0, 1);
    r.Field("anchorMax", &UiRect::anchorMax).Range(0, 1);
    r.Field("pivot", &UiRect::pivot);
    r.Field("anchoredPosition", &UiRect::anchoredPosition);
    r.Field("sizeDelta", &UiRect::sizeDelta);
  }

  Vec2 AnchoredPosition() const { return anchoredPosition; }
  // Moves the pivot at once (tweens rely on it), keeping the anchors.
  void SetAnchoredPosition(Vec2 p);
  void SetSizeDelta(Vec2 s) { sizeDelta = s; }
  // Sets the laid-out size, whatever the anchors (stretched anchors keep stretching with the parent).
  void SetSize(Vec2 size);
  void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min, anchorMax = max; }

  // This rect in its own coordinates (origin at the pivot), as of the last layout.
  const Rect& LocalRect() const { return rect_; }
  Vec2 Size() const { return rect_.size; }
  // Corners on the screen in pixels (origin bottom-left), counter-clockwise from the lower left.
  std::array<Vec2, 4> ScreenCorners() const;
  bool ContainsScreenPoint(Vec2 screen) const;
  // The rect's centre on the screen: where a test or the autopilot taps it.
  Vec2 ScreenCenter() const;
  // A screen point in this rect's own coordinates.
  Vec2 ScreenToLocal(Vec2 screen) const;
  bool LaidOut() const { return laidOut_; }

  // The layout pass: place this rect in `parentRect` (the parent's rect in the parent's coordinates).
  void LayOut(const Rect& parentRect);
  // A canvas's root rect: fills `size` around its pivot, whatever the anchors.
  void LayOutAsRoot(Vec2 size);

 private:
  RectSettings Settings() const { return RectSettings{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta}; }
  void WritePosition(Vec2 p);

  Rect rect_;
  Rect parentRect_;
  Vec2 written_{0.0f};  // the local position the last layout wrote, to tell a Transform move from ours
  bool laidOut_ = false;
};

}  // namespace sky
