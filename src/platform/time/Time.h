// Frame timing as hooks see it: time scale, scaled and real frame time, physics step, maximum frame time,
// game time, frame count and real time since start-up. Owned by the Engine, written only by its frame
// loop; read through Engine::GetTime().
#pragma once

#include <cstdint>

namespace sky {

class Time {
 public:
  float TimeScale() const { return timeScale_; }
  // 0 freezes game time and physics; negative or NaN is refused with an error. Applies from the next
  // frame's physics phase.
  void SetTimeScale(float scale);
  // The scaled frame time (inside OnPhysicsStep: the physics step).
  float DeltaTime() const { return inPhysics_ ? latchedStep_ : deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  float FixedDeltaTime() const { return fixedDeltaTime_; }
  // A step of 0 is legal (no steps run); negative or NaN is refused with an error.
  void SetFixedDeltaTime(float step);
  float MaximumDeltaTime() const { return maximumDeltaTime_; }
  void SetMaximumDeltaTime(float seconds);
  // Game time of this frame: the sum of the frame times so far, this one included once the physics phase
  // began (inside OnPhysicsStep: the time of the step).
  double GameTime() const { return inPhysics_ ? fixedTime_ : gameTime_; }
  double UnscaledTime() const { return unscaledTime_; }
  double FixedTime() const { return fixedTime_; }
  uint64_t FrameCount() const { return frameCount_; }
  double RealtimeSinceStartup() const { return realtime_; }
  bool InPhysicsStep() const { return inPhysics_; }
  // Physics steps dropped because a frame would have needed more than the cap.
  uint64_t DroppedSteps() const { return droppedSteps_; }
  static constexpr int kMaxStepsPerFrame = 16;

 private:
  friend class Engine;
  float timeScale_ = 1;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float maximumDeltaTime_ = 1.0f / 3.0f;
  float latchedStep_ = 0.02f;
  double gameTime_ = 0;
  double fixedTime_ = 0;
  double unscaledTime_ = 0;
  double realtime_ = 0;
  double accumulator_ = 0;
  double frameRealDelta_ = 0;  // the real frame time at full precision
  uint64_t frameCount_ = 0;
  uint64_t droppedSteps_ = 0;
  bool inPhysics_ = false;
};

}  // namespace sky
