/*
 * Maps a value between two limits to a fill and a handle, and maps pointer positions back to a
 * value. Presses and drags both go through SetFromPointer to SetValue, which limits and rounds the
 * value, redraws, and notifies if the stored value changed.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/input/PointerEvent.h"
#include "platform/scene/Node.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/TrackMath.h"
#include "platform/ui/UiRect.h"

namespace sky {

using track::AlongTrack;
using track::PlaceAlong;
using track::TrackRect;


float Slider::NormalizedValue() const {
  // Equal limits would divide by zero. Swapped limits still work: from 10 to 0, the value 2.5
  // gives -7.5 / -10 = 0.75.
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValueWithoutNotify(float v) {
  // Zero steps leaves only the clamp and the optional whole-number rounding; NaN becomes the
  // minimum.
  value = QuantizeValue(v, minValue, maxValue, wholeNumbers, 0);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  const float before = value;
  SetValueWithoutNotify(v);
  // Compared after rounding, so dragging within the same whole number notifies nobody.
  if (value == before) return;
  onValueChanged.Invoke(OpValue{value});
  // Copied so that listeners may change the list while being called.
  const auto listeners = listeners_;
  for (const auto& fn : listeners) fn(value);
}

void Slider::SetFromPointer(const PointerEvent& e) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  // The fill decides the track when there is one; the handle is used only without it.
  const UiRect* rail = TrackRect(fillRect.Get() ? fillRect.Get() : handleRect.Get(), GetNode());
  if (!rail) return;
  // On a whole-number slider from 0 to 10, a pointer at 0.37 gives 3.7 and stores 4.
  SetNormalizedValue(AlongTrack(*rail, e.position, vertical, reversed));
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  SetFromPointer(e);
}

void Slider::OnDrag(const PointerEvent& e) { SetFromPointer(e); }

void Slider::OnLateFrame() {
  Selectable::OnLateFrame();
  UpdateVisuals();  // code may write `value` directly
}

void Slider::UpdateVisuals() {
  const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const float n = NormalizedValue();
  if (UiRect* fill = fillRect.Get()) PlaceAlong(*fill, 0.0f, n, vertical, reversed);
  // The handle gets a span of no length, both ends at the value, whereas the fill spans from the
  // start to it.
  if (UiRect* handle = handleRect.Get()) PlaceAlong(*handle, n, n, vertical, reversed);
}

}  // namespace sky
