/*
 * Looks up bindings by name, builds the desktop layout and rescales analogue values outside a dead
 * zone.
 */
#include "platform/input/InputMap.h"

#include "platform/input/Bindings.h"

#include <algorithm>
#include <cmath>

namespace sky {

// The pointer leads into the vector, so changing axes can leave it dangling; of two equal names
// the first wins.
const AxisBinding* InputMap::FindAxis(std::string_view name) const {
  for (const AxisBinding& a : axes) {
    if (a.name == name) return &a;
  }
  return nullptr;
}

const ButtonBinding* InputMap::FindButton(std::string_view name) const {
  for (const ButtonBinding& b : buttons) {
    if (b.name == name) return &b;
  }
  return nullptr;
}

InputMap DefaultInputMap() {
  // The remappable part comes from the default bindings, so the two never disagree.
  InputMap base;
  base.buttons.push_back({.name = "Submit", .keys = {Key::Return}, .padButtons = {PadButton::A}});
  base.buttons.push_back({.name = "Cancel", .keys = {Key::Escape}, .padButtons = {PadButton::B}});
  return Bindings::Defaults().ToInputMap(base, false);
}

float ApplyDeadZone(float value, float deadZone) {
  if (!std::isfinite(value)) return 0.0f;
  // Capping the zone at 0.95 keeps the divisor below away from zero.
  const float zone = std::clamp(deadZone, 0.0f, 0.95f);
  const float magnitude = std::min(std::fabs(value), 1.0f);
  if (magnitude <= zone) return 0.0f;
  // With a zone of 0.2, 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5.
  const float scaled = (magnitude - zone) / (1.0f - zone);
  return value < 0 ? -scaled : scaled;
}

}  // namespace sky
