/*
 * Axis values sit in a list searched by name; an installed source function replaces it for reads,
 * never for writes.
 */
#include "heli/FlightControls.h"

#include <algorithm>
#include <cmath>

namespace sky {

float FlightControls::GetAxis(std::string_view name) const {
  if (source_) return source_(name);
  for (auto& [n, v] : values_)
    if (n == name) return v;
  return 0.0f;
}

void FlightControls::SetAxis(std::string_view name, float value) {
  // std::clamp would pass NaN through; infinity also becomes 0, not ±1.
  float v = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
  for (auto& [n, old] : values_)
    if (n == name) {
      old = v;
      return;
    }
  values_.emplace_back(std::string(name), v);
}

void FlightControls::ReleaseAll() {
  // Entries stay listed; a source's readings are unaffected.
  for (auto& entry : values_) entry.second = 0.0f;
}

}  // namespace sky
