/*
 * Guards the tunable timing values: a refused value is logged and the one in force stays.
 */
#include "platform/time/Time.h"

#include <cmath>

#include "platform/base/Log.h"

namespace sky {

void Time::SetTimeScale(float scale) {
  // Written as a negated comparison so that NaN, which compares false with everything, is refused
  // too; infinity would pass it and needs its own test.
  if (!(scale >= 0) || std::isinf(scale)) {
    Log::Error("time scale {} refused (must be 0 or more); kept {}", scale, timeScale_);
    return;
  }
  timeScale_ = scale;
}

void Time::SetFixedDeltaTime(float step) {
  if (!(step >= 0) || std::isinf(step)) {
    Log::Error("physics step {} refused (must be 0 or more); kept {}", step, fixedDeltaTime_);
    return;
  }
  fixedDeltaTime_ = step;
}

void Time::SetMaximumDeltaTime(float seconds) {
  if (!(seconds > 0) || std::isinf(seconds)) {
    Log::Error("maximum frame time {} refused (must be more than 0); kept {}", seconds, maximumDeltaTime_);
    return;
  }
  maximumDeltaTime_ = seconds;
}

}  // namespace sky
