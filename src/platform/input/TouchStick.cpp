/*
 * Turns finger positions into a knob offset measured in radii, and that offset into axis values.
 * Press and DragTo store the offset, clamped to the unit circle, Release clears or keeps it, and
 * the value readers work from it alone.
 */
#include "platform/input/TouchStick.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace sky {

bool TouchStick::Contains(glm::vec2 position) const {
  return glm::length(position - centre) <= std::max(radius, 0.0f) * std::max(touchRadius, 1.0f);
}

void TouchStick::Press(glm::vec2 position) {
  held_ = true;
  DragTo(position);
}

void TouchStick::DragTo(glm::vec2 position) {
  if (!held_ || !(radius > 0.0f)) return;
  glm::vec2 offset = (position - centre) / radius;
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return;
  const float length = glm::length(offset);
  if (length > 1.0f) offset /= length;
  knob_ = offset;
}

void TouchStick::Release() {
  held_ = false;
  if (recentre) knob_ = {0, 0};
}

glm::vec2 TouchStick::Value() const {
  const float zone = std::clamp(deadZone, 0.0f, 0.95f);
  const float length = glm::length(knob_);
  if (length <= zone) return {0, 0};
  // Stretches what lies beyond the dead zone back to 0..1, so the output starts from 0 at its
  // edge: zone 0.15 and length 0.575 give 0.425 / 0.85 = 0.5.
  const float scaled = std::min((length - zone) / (1.0f - zone), 1.0f);
  return knob_ * (scaled / length);
}

float TouchStick::VerticalValue() const {
  const float y = Value().y;
  return verticalNegativeAxis.empty() ? y : std::max(y, 0.0f);
}

float TouchStick::VerticalNegativeValue() const { return std::max(-Value().y, 0.0f); }

}  // namespace sky
