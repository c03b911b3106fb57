// The four named axes the flight model reads ("Horizontal", "Vertical", "throttle", "deThrottle"), each
// -1..1. Until the input system provides named axes, values are set here (tests, the autopilot); a source
// function can point the reads at the input system instead.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/EngineSystem.h"

namespace sky {

class FlightControls : public EngineSystem {
 public:
  float GetAxis(std::string_view name) const;
  void SetAxis(std::string_view name, float value);  // clamped to -1..1
  void ReleaseAll();
  // Reads from elsewhere (the input system's named axes); empty: the values set here.
  void SetSource(std::function<float(std::string_view)> source) { source_ = std::move(source); }

 private:
  std::vector<std::pair<std::string, float>> values_;
  std::function<float(std::string_view)> source_;
};

}  // namespace sky
