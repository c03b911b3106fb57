/*
 * Steps through a graph's states. Update takes at most one trigger transition, then moves play
 * time forward through exit-time transitions until the frame's time is used up, collecting the
 * clip events passed. State and clip change only in Enter, and Sample reads the pose afterwards.
 * Play time is kept unwrapped, so in a looping clip it grows past the duration.
 */
#include "platform/anim/AnimatorRuntime.h"

#include <algorithm>
#include <cmath>

namespace sky {

AnimatorRuntime::AnimatorRuntime(const AnimatorGraph& graph) : graph_(graph) {
  int start = graph_.defaultState.empty() ? 0 : graph_.FindState(graph_.defaultState);
  Enter(std::max(start, 0), 0.0f);
}

void AnimatorRuntime::SetTrigger(std::string_view name) {
  // Setting a trigger twice before it is taken counts once.
  if (!IsTriggerSet(name)) triggers_.emplace_back(name);
}

void AnimatorRuntime::ResetTrigger(std::string_view name) {
  std::erase_if(triggers_, [&](const std::string& t) { return t == name; });
}

bool AnimatorRuntime::IsTriggerSet(std::string_view name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

bool AnimatorRuntime::Play(std::string_view state, float normalizedTime) {
  const int s = graph_.FindState(state);
  if (s < 0) return false;
  Enter(s, 0.0f);
  if (clip_) time_ = std::max(normalizedTime, 0.0f) * clip_->Duration();
  // Starting part way in must not fire events at time 0: Play at 0.5 of a 2 s clip sets time 1 and
  // clears the flag.
  fresh_ = time_ <= 0.0f;
  return true;
}

const std::string& AnimatorRuntime::CurrentStateName() const {
  static const std::string kNone;
  return graph_.states.empty() ? kNone : graph_.states[static_cast<size_t>(state_)].name;
}

float AnimatorRuntime::NormalizedTime() const {
  const float d = clip_ ? clip_->Duration() : 0.0f;
  // A state without a clip, or with one of no length, counts as finished.
  return d > 0.0f ? time_ / d : 1.0f;
}

void AnimatorRuntime::Enter(int state, float time) {
  if (graph_.states.empty()) return;
  state_ = state;
  const auto& st = graph_.states[static_cast<size_t>(state)];
  clip_ = st.clip.empty() ? nullptr : graph_.FindClip(st.clip);
  time_ = time;
  fresh_ = true;
}

bool AnimatorRuntime::TakeTriggerTransition() {
  if (triggers_.empty()) return false;
  const std::string& current = CurrentStateName();
  // Transitions from any state come first, then the current state's, each in content order.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& t : graph_.transitions) {
      if (t.trigger.empty()) continue;
      if (pass == 0 ? t.from != "*" : t.from != current) continue;
      if (!IsTriggerSet(t.trigger)) continue;
      // Only the trigger taken is used up; others stay set for later updates.
      ResetTrigger(t.trigger);
      Enter(graph_.FindState(t.to), 0.0f);
      ++transitionsTaken_;
      return true;
    }
  }
  return false;
}

void AnimatorRuntime::Update(float seconds, std::vector<const ClipEvent*>* events) {
  // A step of zero still goes through, so it can take a trigger and fire events at time 0.
  if (graph_.states.empty() || std::isnan(seconds) || seconds < 0.0f) return;
  leftClip_ = nullptr;
  TakeTriggerTransition();
  float leftGame = seconds;
  // A chain of exit-time transitions may pass through several short states in one frame; the cap keeps a loop
  // of empty states from spinning.
  for (int hop = 0; hop < 16; ++hop) {
    const float speed = std::max(graph_.states[static_cast<size_t>(state_)].speed, 0.0f);
    const float d = clip_ ? clip_->Duration() : 0.0f;
    const AnimatorTransition* exit = nullptr;
    for (const auto& t : graph_.transitions)
      if (t.trigger.empty() && t.from == CurrentStateName()) {
        exit = &t;
        break;
      }
    const float exitAt = exit ? std::max(exit->exitTime, 0.0f) * d : 0.0f;
    // The event window excludes its start, so a fresh state starts from -1 to let an event at time
    // 0 in.
    const float from = fresh_ ? -1.0f : time_;
    float to = time_ + leftGame * speed;
    const bool leaving = exit && to >= exitAt;
    if (leaving) {
      const float used = std::max(exitAt - time_, 0.0f);
      // Converts play time back to game time. With the exit at 1.0, time 0.9, speed 2 and 0.1 s
      // left, 0.1 of play uses 0.05 s and 0.05 s passes to the next state.
      leftGame = speed > 0.0f ? std::max(leftGame - used / speed, 0.0f) : 0.0f;
      // Time may already be past the exit, for example after Play, and must not run backwards.
      to = std::max(exitAt, time_);
    }
    if (clip_ && events) CollectClipEvents(*clip_, from, to, *events);
    time_ = to;
    fresh_ = false;
    if (!leaving) return;
    if (clip_) {
      leftClip_ = clip_;
      leftTime_ = time_;
    }
    Enter(graph_.FindState(exit->to), 0.0f);
    ++transitionsTaken_;
    // Landed exactly on the exit: the next state starts at 0 and its first events fire next frame.
    if (leftGame <= 0.0f) return;
  }
}

void AnimatorRuntime::Sample(ClipTarget& target) const {
  if (clip_) SampleClip(*clip_, time_, target);
}

}  // namespace sky
