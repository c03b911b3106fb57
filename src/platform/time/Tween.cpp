/*
 * Advances tweens and lets their handles change or kill them. Handle and runner share one
 * TweenState, so an option set or a Kill takes effect without the runner being told. Step works
 * through the delay, then begin, then apply for the current loop, and clears alive at the end;
 * Advance removes dead states after its pass.
 */
#include "platform/time/Tween.h"

#include <algorithm>

#include "platform/base/Log.h"

namespace sky {

Tween& Tween::SetEase(Ease ease) {
  if (state_) state_->ease = ease;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  if (state_) state_->delay = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (state_) {
    state_->loops = loops == 0 ? 1 : loops;
    state_->loopType = type;
  }
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (state_) state_->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::SetIgnoreTimeScale(bool realTime) {
  if (state_) state_->realTime = realTime;
  return *this;
}

void Tween::Kill(bool complete) {
  if (!state_ || !state_->alive) return;
  if (complete) {
    // Killed during its delay, the tween has no apply yet, because begin is what sets it.
    if (!state_->started && state_->begin) {
      state_->begin();
      state_->started = true;
    }
    bool targetGone = state_->hasTarget && !state_->target.Get();
    // A yoyo with an even loop count ends back at its start: 2 loops write 0, 3 loops write 1.
    if (!targetGone && state_->apply) state_->apply(state_->loopType == LoopType::Yoyo && state_->loops % 2 == 0 ? 0.f : 1.f, 1.f);
    state_->alive = false;
    state_->completed = true;
    if (!targetGone && state_->onComplete) state_->onComplete();
    return;
  }
  state_->alive = false;
}

Tween TweenRunner::Add(std::shared_ptr<TweenState> state) {
  tweens_.push_back(state);
  return Tween(std::move(state));
}

void TweenRunner::Step(TweenState& s, float dt) {
  if (!s.alive) return;
  if (s.hasTarget && !s.target.Get()) {  // dies with its target, silently
    s.alive = false;
    return;
  }
  // Float frame times add up with rounding; a millionth of a second of slack keeps ends on their frame.
  constexpr float kSlack = 1e-6f;
  if (s.delay > 0) {
    if (dt < s.delay - kSlack) {
      s.delay -= dt;
      return;
    }
    // Time left over after the delay counts towards the tween: a delay of 0.1 and a frame of 0.25
    // leave 0.15.
    dt = std::max(0.0f, dt - s.delay);
    s.delay = 0;
  }
  if (!s.started) {
    s.started = true;
    if (s.begin) s.begin();
    if (!s.alive) return;
  }
  s.elapsed += dt;
  // A long frame can finish several loops: with duration 0.1 and elapsed 0.25 an endless tween
  // writes 1, 1 and then 0.5.
  for (;;) {
    float t = s.duration > 0 && s.elapsed < s.duration - kSlack ? s.elapsed / s.duration : 1.0f;
    bool backwards = s.loopType == LoopType::Yoyo && (s.loopsDone % 2 == 1);
    float linear = backwards ? 1 - t : t;
    if (s.apply) s.apply(Evaluate(s.ease, linear), linear);
    if (t < 1.0f || !s.alive) return;
    ++s.loopsDone;
    if (s.loops >= 0 && s.loopsDone >= s.loops) {
      s.alive = false;
      s.completed = true;
      if (s.onComplete) s.onComplete();
      return;
    }
    s.elapsed = s.duration > 0 ? std::max(0.0f, s.elapsed - s.duration) : 0;
    if (s.duration <= 0) return;  // an endless zero-length loop writes once a frame
    // Landing on a loop's end leaves the end value showing for this frame.
    if (s.elapsed <= kSlack) return;
  }
}

void TweenRunner::Advance(float scaledDelta, float realDelta) {
  // Tweens created by callbacks during this pass start in the next one.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    // A local copy, since a callback may add a tween and reallocate the vector.
    std::shared_ptr<TweenState> s = tweens_[i];
    try {
      Step(*s, s->realTime ? realDelta : scaledDelta);
    } catch (const std::exception& e) {
      Log::Error("tween callback threw: {}", e.what());
      s->alive = false;
    }
  }
  std::erase_if(tweens_, [](auto& s) { return !s->alive; });
}

size_t TweenRunner::Count() const {
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](auto& s) { return s->alive; }));
}

void TweenRunner::Clear() {
  for (auto& s : tweens_) s->alive = false;
  tweens_.clear();
}

}  // namespace sky
