// Tweens: a value animated towards an end over a duration in game time (or real time when asked), with
// easing, delay, loops and a completion callback. The TweenRunner (owned by the Engine) advances them in
// the frame's sequence phase, after the sequences; a tween whose target is gone stops without callbacks.
// Create them with the functions in Tweens.h; a Tween is a handle for setting options and killing.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/time/Ease.h"

namespace sky {

enum class LoopType { Restart, Yoyo };

struct TweenState {
  Ref<Object> target;             // the tween dies with it
  bool hasTarget = false;
  std::function<void()> begin;    // captures the start value when the delay is over
  std::function<void(float eased, float linear)> apply;
  float duration = 0;
  float delay = 0;
  float elapsed = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;                  // -1: forever
  int loopsDone = 0;
  LoopType loopType = LoopType::Restart;
  bool realTime = false;
  bool started = false;
  bool alive = true;
  bool completed = false;
  std::function<void()> onComplete;
};

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenState> s) : state_(std::move(s)) {}

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1 loops forever
  Tween& OnComplete(std::function<void()> fn);
  Tween& SetIgnoreTimeScale(bool realTime = true);  // runs on real time (menus while paused)
  // Stops it; with complete=true it first jumps to its end value and runs the completion callback.
  void Kill(bool complete = false);
  bool IsActive() const { return state_ && state_->alive; }
  bool IsComplete() const { return state_ && state_->completed; }

 private:
  std::shared_ptr<TweenState> state_;
};

class TweenRunner {
 public:
  Tween Add(std::shared_ptr<TweenState> state);
  // Advances every tween by the frame's scaled (or real) time.
  void Advance(float scaledDelta, float realDelta);
  size_t Count() const;
  void Clear();

  static void Step(TweenState& s, float dt);

 private:
  std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace sky
