/*
 * Keeps a play position and a small state machine. Advance moves time only while playing, and a
 * true result from it or from Stop marks the one change into Stopped, so the caller can raise one
 * event per play. Reaching the end leaves the time there until the next Play, whereas Stop rewinds
 * at once.
 */
#include "platform/anim/TimelinePlayer.h"

#include <algorithm>
#include <cmath>

namespace sky {

void TimelinePlayer::Play() {
  if (state_ == TimelineState::Stopped) time_ = 0.0;
  state_ = TimelineState::Playing;
}

void TimelinePlayer::Pause() {
  if (state_ == TimelineState::Playing) state_ = TimelineState::Paused;
}

bool TimelinePlayer::Stop() {
  const bool wasRunning = state_ != TimelineState::Stopped;
  state_ = TimelineState::Stopped;
  time_ = 0.0;
  return wasRunning;
}

void TimelinePlayer::SetTime(float t) { time_ = std::clamp(std::isnan(t) ? 0.0f : t, 0.0f, std::max(duration, 0.0f)); }

bool TimelinePlayer::Advance(float seconds) {
  if (state_ != TimelineState::Playing || std::isnan(seconds) || seconds < 0.0f) return false;
  const double d = std::max(duration, 0.0f);
  time_ += seconds;
  // The tolerance absorbs rounding in the summed frame steps.
  if (time_ < d - 1e-9) return false;
  switch (wrap) {
    case TimelineWrap::None:
      // The last frame is shown (time at the end) but the director counts as stopped.
      time_ = d;
      state_ = TimelineState::Stopped;
      return true;
    case TimelineWrap::Hold:
      time_ = d;
      return false;
    case TimelineWrap::Loop:
      // Keeps the overshoot: 10.3 in a 10 s clip becomes 0.3. A zero divisor would give NaN.
      time_ = d > 0.0f ? std::fmod(time_, d) : 0.0;
      return false;
  }
  return false;
}

}  // namespace sky
