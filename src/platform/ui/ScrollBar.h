// A scroll position 0..1 with a handle whose length shows the visible share (`size`); dragging the handle or
// pressing the track moves it. Scroll views keep theirs in step; carousels read and write `value`.
#pragma once

#include <functional>
#include <vector>

#include "platform/content/HandlerList.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiRect.h"

namespace sky {

class UiRect;

template <class E>
struct EnumNames;

enum class ScrollBarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<ScrollBarDirection> {
  static constexpr const char* names[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};

class ScrollBar : public Selectable {
 public:
  float value = 0.0f;     // 0..1
  float size = 0.2f;      // 0..1, handle length as a share of the track
  int numberOfSteps = 0;  // 0 or 1: continuous
  ScrollBarDirection direction = ScrollBarDirection::LeftToRight;
  Ref<UiRect> handleRect;
  HandlerList onValueChanged;

  static void Reflect(auto& r) {
    ReflectSelectable(r);
    r.Field("value", &ScrollBar::value).Range(0, 1);
    r.Field("size", &ScrollBar::size).Range(0, 1);
    r.Field("numberOfSteps", &ScrollBar::numberOfSteps).Min(0);
    r.Field("direction", &ScrollBar::direction);
    r.Field("handleRect", &ScrollBar::handleRect);
    r.Field("onValueChanged", &ScrollBar::onValueChanged);
    r.Op("SetValue", &ScrollBar::SetValue);
  }

  float Value() const { return value; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  void AddListener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }

  void OnWake() { UpdateVisuals(); }
  void OnPointerDown(const PointerEvent& e);
  void OnDragBegin(const PointerEvent& e);
  void OnDrag(const PointerEvent& e);
  void OnLateFrame() {
    Selectable::OnLateFrame();
    UpdateVisuals();
  }

 private:
  float TrackFraction(const PointerEvent& e) const;  // pointer position along the track, 0..1
  void UpdateVisuals();
  float grabOffset_ = 0.0f;
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace sky
