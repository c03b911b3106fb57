#include "level/CountdownClock.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace sky {
namespace {
// Game time adds up float frame deltas; a second made of 60 frames of 1/60 s must count as one second.
constexpr double kWaitTolerance = 1e-4;
// Longest time the display can show; anything longer is clamped rather than overflowing the rounding.
constexpr float kMaxShown = 1e8f;
}  // namespace

CountdownClock::Step CountdownClock::Start(float duration, bool paused, double now) {
  remaining_ = duration;
  state_ = State::Counting;
  return Check(paused, now);
}

CountdownClock::Step CountdownClock::Check(bool paused, double now) {
  Step step;
  if (!(remaining_ > 0)) {
    // Zero reached while paused ends quietly; only a running countdown fails the level.
    step.timedOut = !paused;
    step.ended = true;
    state_ = State::Ended;
    return step;
  }
  if (paused) {
    state_ = State::WaitingWhilePaused;
    return step;
  }
  state_ = State::Counting;
  waitStart_ = now;
  step.show = true;
  return step;
}

CountdownClock::Step CountdownClock::Advance(double now, bool paused) {
  switch (state_) {
    case State::Idle:
    case State::Ended:
      return {};
    case State::WaitingWhilePaused:
      return Check(paused, now);
    case State::Counting:
      break;
  }
  // The second already running when a pause begins still counts; the pause is looked at after it.
  if (now - waitStart_ + kWaitTolerance < 1.0) return {};
  remaining_ -= 1.0f;
  return Check(paused, now);
}

std::string CountdownClock::Format(float remainingSeconds) {
  float clamped = std::isfinite(remainingSeconds) ? std::clamp(remainingSeconds, 0.0f, kMaxShown) : 0.0f;
  long whole = std::lround(clamped);
  return fmt::format("{:02d}:{:02d}", whole / 60, whole % 60);
}

}  // namespace sky
