// The playing side of a timeline director: plays one clip from start to end on game time and reports when it
// stops. TimelineDirector owns one, advances it each frame and raises its stopped event from the result.
#pragma once

namespace sky {

enum class TimelineWrap {
  None,  // stop at the end (raises stopped)
  Hold,  // stay on the last frame, still playing
  Loop,  // start again
};

enum class TimelineState { Stopped, Playing, Paused };

class TimelinePlayer {
 public:
  float duration = 0.0f;  // seconds
  TimelineWrap wrap = TimelineWrap::None;

  // Starts from the beginning (or resumes a pause at its time).
  void Play();
  void Pause();
  // Stops and rewinds; returns true when this ended a play (the caller raises stopped once).
  bool Stop();
  // Advances by `seconds`; returns true when the end stopped it in this call.
  bool Advance(float seconds);

  TimelineState State() const { return state_; }
  float Time() const { return static_cast<float>(time_); }
  void SetTime(float t);

 private:
  TimelineState state_ = TimelineState::Stopped;
  double time_ = 0.0;  // summed over many frames: a double keeps the end on the frame it falls in
};

}  // namespace sky
