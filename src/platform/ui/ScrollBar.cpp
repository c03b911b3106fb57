/*
 * Turns presses and drags along a track into a value from 0 to 1, and places the handle to match.
 * With s the handle's length, its near edge sits at value * (1 - s), so pointer handling runs that
 * formula backwards. SetValue stores through SetValueWithoutNotify and then tells the handler list
 * and the listeners, but only when the stored value changed.
 */
#include "platform/ui/ScrollBar.h"

#include <algorithm>
#include <cmath>

#include "platform/input/PointerEvent.h"
#include "platform/ui/TrackMath.h"

namespace sky {

using track::AlongTrack;
using track::PlaceAlong;
using track::TrackRect;

void ScrollBar::SetValueWithoutNotify(float v) {
  value = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
  // Rounds to the nearest of the evenly spaced steps, ends included: with 5 steps, 0.6 becomes
  // 2.4, rounds to 2 and is stored as 0.5.
  if (numberOfSteps > 1) value = std::round(value * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
  UpdateVisuals();
}

void ScrollBar::SetValue(float v) {
  const float before = value;
  SetValueWithoutNotify(v);
  if (value == before) return;
  onValueChanged.Invoke(OpValue{value});
  // Iterates over a copy, so a listener that adds or clears listeners does not invalidate the
  // loop.
  const auto listeners = listeners_;
  for (const auto& fn : listeners) fn(value);
}

float ScrollBar::TrackFraction(const PointerEvent& e) const {
  const bool vertical = direction == ScrollBarDirection::BottomToTop || direction == ScrollBarDirection::TopToBottom;
  const bool reversed = direction == ScrollBarDirection::RightToLeft || direction == ScrollBarDirection::TopToBottom;
  const UiRect* rail = TrackRect(handleRect.Get(), GetNode());
  return rail ? AlongTrack(*rail, e.position, vertical, reversed) : value;
}

void ScrollBar::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  const float s = std::clamp(size, 0.0f, 1.0f);
  const float at = TrackFraction(e);
  // With size 0.2 and value 0.5 the handle covers 0.4 to 0.6 of the track.
  const float lo = value * (1.0f - s);
  // A press on the track outside the handle jumps the handle's middle there; on the handle it only grabs.
  if (at < lo || at > lo + s) {
    if (s < 1.0f) SetValue((at - s * 0.5f) / (1.0f - s));
  }
  // Measured after the jump, because clamping or steps may have put the handle elsewhere than
  // asked.
  grabOffset_ = at - value * (1.0f - s);
}

void ScrollBar::OnDragBegin(const PointerEvent& e) {
  const float s = std::clamp(size, 0.0f, 1.0f);
  grabOffset_ = TrackFraction(e) - value * (1.0f - s);
}

void ScrollBar::OnDrag(const PointerEvent& e) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  const float s = std::clamp(size, 0.0f, 1.0f);
  // A handle as long as the track has no room to move, and the division below would be by zero.
  if (s >= 1.0f) return;
  SetValue((TrackFraction(e) - grabOffset_) / (1.0f - s));
}

void ScrollBar::UpdateVisuals() {
  UiRect* handle = handleRect.Get();
  if (!handle) return;
  const bool vertical = direction == ScrollBarDirection::BottomToTop || direction == ScrollBarDirection::TopToBottom;
  const bool reversed = direction == ScrollBarDirection::RightToLeft || direction == ScrollBarDirection::TopToBottom;
  const float s = std::clamp(size, 0.0f, 1.0f);
  const float lo = std::clamp(value, 0.0f, 1.0f) * (1.0f - s);
  PlaceAlong(*handle, lo, lo + s, vertical, reversed);
}

}  // namespace sky
