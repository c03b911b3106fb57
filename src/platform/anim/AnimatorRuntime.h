// The playing side of an animator: current state, its play time, pending triggers. The Animator component owns
// one and advances it each frame by the game's frame time; tests drive it directly.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorGraph.h"

namespace sky {

class AnimatorRuntime {
 public:
  // `graph` must outlive the runtime and be valid (AnimatorGraph::Validate).
  explicit AnimatorRuntime(const AnimatorGraph& graph);

  // A trigger stays set until a transition takes it or it is reset, so one fired a frame early is not lost.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;

  // Jumps to a state (false for an unknown one); `normalizedTime` is a fraction of its clip.
  bool Play(std::string_view state, float normalizedTime = 0.0f);

  // Advances by `seconds` of game time: takes trigger transitions, plays the clip, takes exit-time
  // transitions (carrying the time left over into the next state). Appends the clip events passed.
  void Update(float seconds, std::vector<const ClipEvent*>* events = nullptr);

  int CurrentStateIndex() const { return state_; }
  const std::string& CurrentStateName() const;
  const Clip* CurrentClip() const { return clip_; }
  float StateTime() const { return time_; }        // play time in the current state, seconds
  float NormalizedTime() const;                     // play time / clip duration (may pass 1 when looping)
  int TransitionsTaken() const { return transitionsTaken_; }
  // The clip an exit-time transition left during the last Update, and the time it left at (its last pose
  // is still owed to the nodes); null when none was left.
  const Clip* LeftClip() const { return leftClip_; }
  float LeftTime() const { return leftTime_; }

  // Samples the current state's clip into `target`.
  void Sample(ClipTarget& target) const;

 private:
  void Enter(int state, float time);
  bool TakeTriggerTransition();

  const AnimatorGraph& graph_;
  int state_ = 0;
  const Clip* clip_ = nullptr;
  float time_ = 0.0f;
  bool fresh_ = true;  // the state has not advanced yet, so events at time 0 are still due
  int transitionsTaken_ = 0;
  const Clip* leftClip_ = nullptr;
  float leftTime_ = 0.0f;
  std::vector<std::string> triggers_;
};

}  // namespace sky
