// A viewport onto a larger content rect that the player drags: with inertia, elastic or clamped edges, an
// optional scroll bar per axis kept in step both ways, and optional snapping to evenly spaced stops (one per
// child of the content, or `snapCount`) for carousels and chapter pages. Content outside the viewport is
// clipped. Moves on real time so it scrolls while the game is paused.
#pragma once

#include "platform/content/HandlerList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/UiRect.h"

namespace sky {

struct PointerEvent;
class UiRect;
class ScrollBar;

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

template <class E>
struct EnumNames;
template <>
struct EnumNames<ScrollMovement> {
  static constexpr const char* names[] = {"Unrestricted", "Elastic", "Clamped"};
};

class ScrollView : public Component {
 public:
  Ref<UiRect> content;                 // the moving rect, a child of the viewport
  Ref<UiRect> viewport;                // empty: this node's rect
  bool horizontal = true;
  bool vertical = true;
  ScrollMovement movementType = ScrollMovement::Elastic;
  float elasticity = 0.1f;             // seconds to spring back from past an edge
  bool inertia = true;
  float decelerationRate = 0.135f;     // share of the speed kept after one second
  Ref<ScrollBar> horizontalScrollbar;
  Ref<ScrollBar> verticalScrollbar;
  bool snap = false;                   // come to rest on a stop
  int snapCount = 0;                   // 0: one stop per child of the content
  float snapRate = 12.0f;              // 1/s: how fast it settles on a stop
  HandlerList onValueChanged;

  static void Reflect(auto& r) {
    r.Field("content", &ScrollView::content);
    r.Field("viewport", &ScrollView::viewport);
    r.Field("horizontal", &ScrollView::horizontal);
    r.Field("vertical", &ScrollView::vertical);
    r.Field("movementType", &ScrollView::movementType);
    r.Field("elasticity", &ScrollView::elasticity).Min(0);
    r.Field("inertia", &ScrollView::inertia);
    r.Field("decelerationRate", &ScrollView::decelerationRate).Range(0, 1);
    r.Field("horizontalScrollbar", &ScrollView::horizontalScrollbar);
    r.Field("verticalScrollbar", &ScrollView::verticalScrollbar);
    r.Field("snap", &ScrollView::snap);
    r.Field("snapCount", &ScrollView::snapCount).Min(0);
    r.Field("snapRate", &ScrollView::snapRate).Min(0);
    r.Field("onValueChanged", &ScrollView::onValueChanged);
    r.Op("SnapTo", &ScrollView::SnapTo);
  }

  // 0..1 per axis: (0, 0) shows the content's left and bottom edges... x 0 = left end, y 1 = top end.
  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 n);
  int SnapStops() const;
  int CurrentStop() const;  // the stop nearest the position (horizontal if scrolling horizontally)
  void SnapTo(int stop);    // eases there
  bool Dragging() const { return dragging_; }
  Vec2 Velocity() const { return velocity_; }

  void OnDragBegin(const PointerEvent& e);
  void OnDrag(const PointerEvent& e);
  void OnDragEnd(const PointerEvent& e);
  void OnLateFrame();

  // The screen rect content is clipped to (x, y, width, height), for the draw pass.
  bool ClipRect(Vec4& out) const;

 private:
  UiRect* View() const;
  // How far the content may travel per axis, in the viewport's units (0 when it fits).
  Vec2 Travel() const;
  // Content offset past the allowed range per axis (0 inside).
  Vec2 Overshoot(Vec2 anchored) const;
  Vec2 AnchoredFor(Vec2 normalized) const;
  void Move(Vec2 anchored);
  void SyncBars();

  bool dragging_ = false;
  Vec2 dragStartPointer_{0.0f};
  Vec2 dragStartContent_{0.0f};
  Vec2 velocity_{0.0f};       // viewport units per second
  Vec2 lastAnchored_{0.0f};
  Vec2 barValues_{-1.0f};     // scroll bar values as last written, to notice a bar dragged by the player
  bool snapping_ = false;
  int snapTarget_ = 0;
};

}  // namespace sky
