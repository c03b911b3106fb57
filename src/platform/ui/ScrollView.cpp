/*
 * Moves a content rect inside a viewport by changing its anchored position. Drag events place the
 * content directly, while OnLateFrame measures speed during a drag and afterwards runs snapping,
 * the spring back from an edge, or inertia. NormalizedPosition and AnchoredFor convert between
 * anchored positions and 0..1 scroll positions. Position changes go through Move, which notifies
 * only on a real change, and SyncBars then exchanges the result with the scroll bars.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/input/PointerEvent.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/UiRect.h"

namespace sky {

namespace {
// How far past an edge a drag of `overshoot` shows: the further out, the stiffer.
float RubberBand(float overshoot, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  // Grows towards the view size without reaching it: in a view of 100, an overshoot of 100 shows
  // as about 35 and one of 200 as about 52.
  const float k = 1.0f - 1.0f / (std::fabs(overshoot) * 0.55f / viewSize + 1.0f);
  return std::copysign(k * viewSize, overshoot);
}
}  // namespace

UiRect* ScrollView::View() const {
  if (UiRect* v = viewport.Get()) return v;
  return GetNode().Get<UiRect>();
}

Vec2 ScrollView::Travel() const {
  const UiRect* c = content.Get();
  const UiRect* v = View();
  if (!c || !v) return Vec2(0.0f);
  return glm::max(c->Size() - v->Size(), Vec2(0.0f));
}

// The content's lower-left corner in the viewport's coordinates for a given anchored position.
static Vec2 ContentMinFor(const UiRect& c, Vec2 anchored) {
  // The local position already includes the current anchored position, so only the difference to
  // the asked one is added. This allows testing a position without moving the content.
  const Vec2 local = Vec2(c.GetTransform().LocalPosition());
  return local + (anchored - c.anchoredPosition) + c.LocalRect().min;
}

Vec2 ScrollView::Overshoot(Vec2 anchored) const {
  const UiRect* c = content.Get();
  const UiRect* v = View();
  if (!c || !v) return Vec2(0.0f);
  const Vec2 cmin = ContentMinFor(*c, anchored);
  // The content's lower-left corner may range from the viewport's own corner down to one travel
  // below it. A viewport of 100 with content of 300 allows 0 to -200 relative to the viewport's
  // corner.
  const Vec2 hi = v->LocalRect().min, lo = hi - Travel();
  Vec2 o(0.0f);
  for (int a = 0; a < 2; ++a) {
    if (cmin[a] > hi[a]) o[a] = cmin[a] - hi[a];
    else if (cmin[a] < lo[a]) o[a] = cmin[a] - lo[a];
  }
  return o;
}

Vec2 ScrollView::NormalizedPosition() const {
  const UiRect* c = content.Get();
  const UiRect* v = View();
  if (!c || !v) return Vec2(0.0f);
  const Vec2 cmin = ContentMinFor(*c, c->anchoredPosition);
  const Vec2 travel = Travel();
  Vec2 n(0.0f);
  // Moving the content left or down raises the value. It is not clamped, so it leaves 0..1 while
  // the content is past an edge; an axis without travel reads 0.
  for (int a = 0; a < 2; ++a) n[a] = travel[a] > 0.0f ? (v->LocalRect().min[a] - cmin[a]) / travel[a] : 0.0f;
  return n;
}

// The inverse of NormalizedPosition. An axis that does not scroll keeps its present anchored
// coordinate.
Vec2 ScrollView::AnchoredFor(Vec2 normalized) const {
  const UiRect* c = content.Get();
  const UiRect* v = View();
  if (!c || !v) return Vec2(0.0f);
  const Vec2 cmin = ContentMinFor(*c, c->anchoredPosition);
  const Vec2 target = v->LocalRect().min - normalized * Travel();
  Vec2 out = c->anchoredPosition;
  if (horizontal) out.x += target.x - cmin.x;
  if (vertical) out.y += target.y - cmin.y;
  return out;
}

void ScrollView::Move(Vec2 anchored) {
  UiRect* c = content.Get();
  if (!c || anchored == c->anchoredPosition) return;
  c->SetAnchoredPosition(anchored);
  onValueChanged.Invoke();
}

void ScrollView::SetNormalizedPosition(Vec2 n) {
  snapping_ = false;
  velocity_ = Vec2(0.0f);
  Move(AnchoredFor(glm::clamp(n, Vec2(0.0f), Vec2(1.0f))));
  SyncBars();
}

int ScrollView::SnapStops() const {
  if (snapCount > 0) return snapCount;
  const UiRect* c = content.Get();
  return c ? c->GetNode().ChildCount() : 0;
}

int ScrollView::CurrentStop() const {
  const Vec2 n = NormalizedPosition();
  const int stops = SnapStops();
  // Vertical pages count from the top.
  return horizontal ? NearestSnapIndex(n.x, stops) : NearestSnapIndex(1.0f - n.y, stops);
}

// Only records the target; OnLateFrame does the moving.
void ScrollView::SnapTo(int stop) {
  const int stops = SnapStops();
  if (stops < 1) return;
  snapTarget_ = std::clamp(stop, 0, stops - 1);
  snapping_ = true;
  velocity_ = Vec2(0.0f);
}

void ScrollView::OnDragBegin(const PointerEvent& e) {
  UiRect* c = content.Get();
  UiRect* v = View();
  if (!c || !v || !IsActiveAndEnabled()) return;
  dragging_ = true;
  snapping_ = false;
  velocity_ = Vec2(0.0f);
  dragStartPointer_ = v->ScreenToLocal(e.position);
  dragStartContent_ = c->anchoredPosition;
  lastAnchored_ = c->anchoredPosition;
}

void ScrollView::OnDrag(const PointerEvent& e) {
  UiRect* c = content.Get();
  UiRect* v = View();
  if (!dragging_ || !c || !v) return;
  // Measured from where the drag began rather than from the last event, so edge resistance does
  // not build up from one event to the next.
  const Vec2 delta = v->ScreenToLocal(e.position) - dragStartPointer_;
  Vec2 target = dragStartContent_;
  if (horizontal) target.x += delta.x;
  if (vertical) target.y += delta.y;
  const Vec2 o = Overshoot(target);
  for (int a = 0; a < 2; ++a) {
    if (o[a] == 0.0f) continue;
    // Clamped removes the whole excess, Elastic swaps it for the shorter rubber-band distance, and
    // Unrestricted leaves the target as it is.
    if (movementType == ScrollMovement::Clamped) target[a] -= o[a];
    else if (movementType == ScrollMovement::Elastic) target[a] += RubberBand(o[a], v->Size()[a]) - o[a];
  }
  Move(target);
  SyncBars();
}

void ScrollView::OnDragEnd(const PointerEvent&) {
  if (!dragging_) return;
  dragging_ = false;
  if (snap) {
    // A flick carries on to the next stop in its direction; a slow release settles on the nearest.
    const int stops = SnapStops();
    const Vec2 travel = Travel();
    const Vec2 n = NormalizedPosition();
    // Speed in scroll ranges per second, signed so that positive means towards later stops.
    // Content moving left advances horizontal pages and content moving up advances vertical ones,
    // hence the opposite signs.
    const float speed = horizontal ? (travel.x > 0 ? -velocity_.x / travel.x : 0.0f) : (travel.y > 0 ? velocity_.y / travel.y : 0.0f);
    const float along = horizontal ? n.x : 1.0f - n.y;
    // Looks a tenth of a second ahead: with travel 1000 and velocity -2000 the speed is 2, so a
    // release at 0.1 aims for 0.3, which among three stops picks the middle one. The velocity must
    // be read before SnapTo clears it.
    SnapTo(NearestSnapIndex(std::clamp(along + speed * 0.1f, 0.0f, 1.0f), stops));
  }
}

void ScrollView::OnLateFrame() {
  UiRect* c = content.Get();
  UiRect* v = View();
  if (!c || !v || !c->LaidOut() || !v->LaidOut()) return;
  const float dt = GetEngine().GetTime().UnscaledDeltaTime();
  if (dragging_) {
    // Blends the frame's speed into a running average, so one uneven frame does not decide the
    // flick. A frame of 0.02 s has weight 0.2, and frames of 0.1 s or longer replace the average.
    if (dt > 0.0f) velocity_ += ((c->anchoredPosition - lastAnchored_) / dt - velocity_) * std::min(dt * 10.0f, 1.0f);
    lastAnchored_ = c->anchoredPosition;
    SyncBars();
    return;
  }
  Vec2 pos = c->anchoredPosition;
  // Snapping stays on after arrival and holds the content at its stop until a drag, a moved bar or
  // SetNormalizedPosition ends it.
  if (snapping_) {
    const int stops = SnapStops();
    const float point = SnapPoint(snapTarget_, stops);
    Vec2 n = NormalizedPosition();
    if (horizontal) n.x = EaseTowards(n.x, point, snapRate, dt);
    else n.y = EaseTowards(n.y, 1.0f - point, snapRate, dt);
    pos = AnchoredFor(n);
  } else {
    const Vec2 o = Overshoot(pos);
    for (int a = 0; a < 2; ++a) {
      if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
      if (o[a] != 0.0f && movementType == ScrollMovement::Elastic) {
        // The target is the nearest allowed edge. A rate of 3 / elasticity leaves about 5% of the
        // distance after `elasticity` seconds, and the lower bound avoids dividing by zero.
        pos[a] = EaseTowards(pos[a], pos[a] - o[a], 3.0f / std::max(elasticity, 1e-3f), dt, 0.01f);
        velocity_[a] = 0.0f;
      } else if (o[a] != 0.0f && movementType == ScrollMovement::Clamped) {
        pos[a] -= o[a];
        velocity_[a] = 0.0f;
      } else if (inertia && velocity_[a] != 0.0f) {
        // Raising the rate to the elapsed time makes the slowdown independent of frame rate. Below
        // one unit per second the motion is stopped, since the decay alone would only creep
        // towards zero.
        velocity_[a] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
        pos[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0.0f;
      }
    }
  }
  Move(pos);
  SyncBars();
}

void ScrollView::SyncBars() {
  const Vec2 n = NormalizedPosition();
  const UiRect* c = content.Get();
  const UiRect* v = View();
  ScrollBar* bars[2] = {horizontal ? horizontalScrollbar.Get() : nullptr, vertical ? verticalScrollbar.Get() : nullptr};
  for (int a = 0; a < 2; ++a) {
    ScrollBar* bar = bars[a];
    if (!bar) continue;
    // The initial -1 means the bar has not been written yet, so the first pass fills it instead of
    // following it. During a drag the content leads and the bar's value is overwritten.
    if (barValues_[a] >= 0.0f && bar->value != barValues_[a] && !dragging_) {
      // The player (or game code) moved the bar: the content follows it.
      Vec2 target = n;
      target[a] = bar->value;
      snapping_ = false;
      Move(AnchoredFor(target));
      barValues_[a] = bar->value;
      continue;
    }
    // Set before the value, because SetValueWithoutNotify places the handle using the size.
    if (c && v && c->Size()[a] > 0.0f) bar->size = std::clamp(v->Size()[a] / c->Size()[a], 0.0f, 1.0f);
    bar->SetValueWithoutNotify(std::clamp(n[a], 0.0f, 1.0f));
    // Reads back what the bar stored, since a stepped bar rounds. With 3 steps, 0.3 is stored as
    // 0.5, and remembering 0.3 would look like a player's move on the next pass.
    barValues_[a] = bar->value;
  }
}

bool ScrollView::ClipRect(Vec4& out) const {
  const UiRect* v = View();
  if (!v || !v->LaidOut()) return false;
  // A rotated viewport has slanted sides, so the result is the upright box around its four
  // corners.
  const auto corners = v->ScreenCorners();
  Vec2 lo = corners[0], hi = corners[0];
  for (const Vec2& p : corners) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  out = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return true;
}

}  // namespace sky
