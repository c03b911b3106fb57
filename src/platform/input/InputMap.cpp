#include "platform/input/InputMap.h"

#include <algorithm>
#include <cmath>

namespace sky {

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
  InputMap map;
  map.axes.push_back({.name = "Horizontal",
                      .positiveKeys = {Key::D, Key::Right},
                      .negativeKeys = {Key::A, Key::Left},
                      .positiveButtons = {PadButton::DpadRight},
                      .negativeButtons = {PadButton::DpadLeft},
                      .padAxes = {PadAxis::LeftX}});
  map.axes.push_back({.name = "Vertical",
                      .positiveKeys = {Key::W, Key::Up},
                      .negativeKeys = {Key::S, Key::Down},
                      .positiveButtons = {PadButton::DpadUp},
                      .negativeButtons = {PadButton::DpadDown},
                      .padAxes = {PadAxis::LeftY}});
  map.axes.push_back({.name = "throttle",
                      .positiveKeys = {Key::Space, Key::E},
                      .negativeKeys = {},
                      .positiveButtons = {PadButton::RightShoulder},
                      .negativeButtons = {},
                      .padAxes = {PadAxis::RightTrigger}});
  map.axes.push_back({.name = "deThrottle",
                      .positiveKeys = {Key::LeftShift, Key::Q},
                      .negativeKeys = {},
                      .positiveButtons = {PadButton::LeftShoulder},
                      .negativeButtons = {},
                      .padAxes = {PadAxis::LeftTrigger}});
  map.buttons.push_back({.name = "Submit", .keys = {Key::Return}, .padButtons = {PadButton::A}});
  map.buttons.push_back({.name = "Cancel", .keys = {Key::Escape}, .padButtons = {PadButton::B}});
  map.buttons.push_back({.name = "Pause", .keys = {Key::P}, .padButtons = {PadButton::Start}});
  map.buttons.push_back({.name = "Fire1", .keys = {Key::F}, .padButtons = {PadButton::X}});
  return map;
}

float ApplyDeadZone(float value, float deadZone) {
  if (!std::isfinite(value)) return 0.0f;
  const float zone = std::clamp(deadZone, 0.0f, 0.95f);
  const float magnitude = std::min(std::fabs(value), 1.0f);
  if (magnitude <= zone) return 0.0f;
  const float scaled = (magnitude - zone) / (1.0f - zone);
  return value < 0 ? -scaled : scaled;
}

}  // namespace sky
