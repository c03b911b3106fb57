// Shared maths of the widgets that move along a track (Slider, ScrollBar): the track rect, the pointer's
// fraction along it, and placing a fill or handle between two fractions by its anchors.
#pragma once

#include "platform/scene/Math.h"
#include "platform/scene/Node.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/UiRect.h"

namespace sky {

class Node;
class UiRect;

namespace track {

// The rect a fill or handle moves in: the parent of the fill (its "fill area"), or the slider itself.
inline const UiRect* TrackRect(const UiRect* moving, const Node& owner) {
  if (moving)
    if (const Node* p = moving->GetNode().Parent())
      if (const UiRect* r = p->Get<UiRect>()) return r;
  return owner.Get<UiRect>();
}

inline float AlongTrack(const UiRect& rail, Vec2 screen, bool vertical, bool reversed) {
  const Vec2 local = rail.ScreenToLocal(screen);
  const Rect& r = rail.LocalRect();
  const int axis = vertical ? 1 : 0;
  const float n = NormalizedAlongTrack(local[axis], r.min[axis], r.size[axis]);
  return reversed ? 1.0f - n : n;
}

// Puts `rect` between fractions lo and hi along the axis, filling the other axis.
inline void PlaceAlong(UiRect& rect, float lo, float hi, bool vertical, bool reversed) {
  if (reversed) {
    const float t = lo;
    lo = 1.0f - hi;
    hi = 1.0f - t;
  }
  Vec2 amin = rect.anchorMin, amax = rect.anchorMax;
  const int axis = vertical ? 1 : 0;
  amin[axis] = lo;
  amax[axis] = hi;
  amin[1 - axis] = 0.0f;
  amax[1 - axis] = 1.0f;
  if (amin != rect.anchorMin || amax != rect.anchorMax) rect.SetAnchors(amin, amax);
}

}  // namespace track
}  // namespace sky
