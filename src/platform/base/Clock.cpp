/*
 * Tells time either from the system or from a counter that moves only through Advance. Real mode
 * measures Now() on the steady clock, so changing the system's date does not disturb it, and takes
 * WallSeconds() from the system clock.
 */
#include "platform/base/Clock.h"

#include <chrono>

namespace sky {
namespace {
int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

Clock::Clock(Mode mode, int64_t virtualWallStartSeconds) : mode_(mode), virtualWallStart_(virtualWallStartSeconds) {
  realStartNs_ = SteadyNs();
}

double Clock::Now() const {
  if (mode_ == Mode::Virtual) return virtualNow_;
  return static_cast<double>(SteadyNs() - realStartNs_) * 1e-9;
}

double Clock::WallSeconds() const {
  if (mode_ == Mode::Virtual) return static_cast<double>(virtualWallStart_) + virtualNow_;
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void Clock::Advance(double seconds) {
  // Zero, negative and NaN steps are ignored, so virtual time cannot run backwards.
  if (mode_ == Mode::Virtual && seconds > 0) virtualNow_ += seconds;
}

}  // namespace sky
