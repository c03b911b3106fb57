// The one clock of the process: real time since start-up and wall time. Headless runs use the virtual mode,
// which moves only when the runner advances it, so every timed service (fuel, rewards, ad latency) is
// deterministic. The engine owns one; the front ends advance it once per frame.
#pragma once

#include <cstdint>

namespace sky {

class Clock {
 public:
  enum class Mode { Real, Virtual };
  explicit Clock(Mode mode = Mode::Virtual, int64_t virtualWallStartSeconds = 1767225600);  // 2026-01-01 UTC

  Mode GetMode() const { return mode_; }
  // Seconds since the clock was made.
  double Now() const;
  // Seconds since the Unix epoch (virtual: the start value plus Now()).
  double WallSeconds() const;
  // Virtual mode only: moves time on; ignored (with no effect) in real mode.
  void Advance(double seconds);

 private:
  Mode mode_;
  double virtualNow_ = 0;
  int64_t virtualWallStart_;
  int64_t realStartNs_ = 0;
};

}  // namespace sky
