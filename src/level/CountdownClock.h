// The mission countdown as a plain clock: shows the remaining whole seconds once per second of game time and
// reports the time-out. Mission and MissionTimer own one each and advance it from their frame hook with the game
// time; tests drive it directly. A wait ends on the first frame at or after its end, as a timed sequence's would.
#pragma once

#include <string>

namespace sky {

class CountdownClock {
 public:
  enum class State { Idle, Counting, WaitingWhilePaused, Ended };
  // What one call changed, for the owner to act on.
  struct Step {
    bool show = false;     // a new value is due on the timer text: Text()
    bool timedOut = false;  // reached zero while running: the level fails
    bool ended = false;     // the countdown is over (timed out, or reached zero while paused)
  };

  // Starts (or restarts) from `duration` seconds at game time `now`; the full duration is shown at once.
  Step Start(float duration, bool paused, double now);
  // Called once a frame with the frame's game time. `paused` is the owner's stopTimer.
  Step Advance(double now, bool paused);
  void Cancel() { state_ = State::Idle; }

  State GetState() const { return state_; }
  bool Running() const { return state_ == State::Counting || state_ == State::WaitingWhilePaused; }
  float Remaining() const { return remaining_; }
  std::string Text() const { return Format(remaining_); }

  // "mm:ss" of a remaining time in seconds. The whole time is rounded first and then split, so 59.6 shows
  // "01:00", never "00:60". Negative times show as "00:00".
  static std::string Format(float remainingSeconds);

 private:
  Step Check(bool paused, double now);

  State state_ = State::Idle;
  float remaining_ = 0;
  double waitStart_ = 0;  // game time when the running one-second wait began
};

}  // namespace sky
