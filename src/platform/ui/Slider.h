// A value between a minimum and a maximum shown as a fill (and optionally a handle) along the slider's rect;
// pressing or dragging on an interactable slider sets the value under the pointer. Progress and fuel bars are
// sliders set from code. Changes through SetValue run the value-changed list with the new value.
#pragma once

#include <functional>
#include <vector>

#include "platform/content/HandlerList.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiRect.h"

namespace sky {

class UiRect;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <class E>
struct EnumNames;
template <>
struct EnumNames<SliderDirection> {
  static constexpr const char* names[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};

class Slider : public Selectable {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  float value = 0.0f;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<UiRect> fillRect;    // stretched from the start to the value
  Ref<UiRect> handleRect;  // placed at the value
  HandlerList onValueChanged;

  static void Reflect(auto& r) {
    ReflectSelectable(r);
    r.Field("minValue", &Slider::minValue);
    r.Field("maxValue", &Slider::maxValue);
    r.Field("wholeNumbers", &Slider::wholeNumbers);
    r.Field("value", &Slider::value);
    r.Field("direction", &Slider::direction);
    r.Field("fillRect", &Slider::fillRect);
    r.Field("handleRect", &Slider::handleRect);
    r.Field("onValueChanged", &Slider::onValueChanged);
    r.Op("SetValue", &Slider::SetValue);
  }

  float Value() const { return value; }
  // Clamped to [min, max] (and rounded with wholeNumbers); notifies when it changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float NormalizedValue() const;
  void SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * n); }
  void AddListener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }

  void OnWake() { UpdateVisuals(); }
  void OnPointerDown(const PointerEvent& e);
  void OnDrag(const PointerEvent& e);
  void OnLateFrame();

 private:
  void SetFromPointer(const PointerEvent& e);
  void UpdateVisuals();
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace sky
