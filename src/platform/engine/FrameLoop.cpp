// Engine::RunFrame: the frame loop, phase by phase (see Engine.h for the table).
#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

namespace sky {
namespace {
// Logs a std::exception with the hook, node and type, then returns, so one failing component does
// not keep the others from running.
template <class Fn, class... A>
void CallHook(Component& c, Fn fn, const char* hook, A... args) {
  try {
    fn(&c, args...);
  } catch (const std::exception& e) {
    Log::Error("{} of '{}' ({}) threw: {}", hook, c.GetNode().Path(), c.Type().name, e.what());
  }
}
}  // namespace

void Engine::RunFrame(double realDelta) {
  if (inFrame_) {
    Log::Error("RunFrame called from inside a frame; ignored");
    return;
  }
  // Written as a negation so that NaN, which fails every comparison, becomes 0 just as a negative
  // delta does.
  if (!(realDelta >= 0)) realDelta = 0;
  inFrame_ = true;
  ++time_.frameCount_;
  time_.unscaledDeltaTime_ = static_cast<float>(realDelta);
  time_.frameRealDelta_ = realDelta;
  time_.unscaledTime_ += realDelta;
  time_.realtime_ = clock_.Now();

  // 1. input, and work handed over from other threads
  ForEachSystem([&](EngineSystem& sys) { sys.OnInputPhase(); });
  std::vector<std::function<void()>> posted;
  {
    std::lock_guard lock(postMutex_);
    // Only the swap happens under the lock. The functions run without it, so they may post again
    // without deadlock; what they post runs next frame.
    posted.swap(posted_);
  }
  for (auto& fn : posted) fn();

  // 2. first activations, then pointer routing
  RunFirstActivations();
  ForEachSystem([&](EngineSystem& sys) { sys.OnPointerPhase(); });

  // 3. physics
  RunPhysics();

  // 4. every OnFrame
  frameHooks_.Run([](auto& e) { CallHook(*e.component, e.fn, "OnFrame"); });

  // 5. sequences, then tweens
  sequences_->ResumeDue();
  tweens_.Advance(time_.deltaTime_, time_.unscaledDeltaTime_);

  // 6. every OnLateFrame
  lateHooks_.Run([](auto& e) { CallHook(*e.component, e.fn, "OnLateFrame"); });

  // 7. rendering
  if (renderEnabled_)
    ForEachSystem([&](EngineSystem& sys) { sys.OnRender(); });

  // 8. end of frame
  EndOfFrame();
  inFrame_ = false;
}

void Engine::RunFirstActivations() {
  // Only those queued before this phase: one woken now waits for the next frame's start phase.
  auto queue = std::move(startQueue_);
  startQueue_.clear();
  for (auto& ref : queue) {
    Component* c = ref.Get();
    if (!c) continue;
    c->startQueued_ = false;
    if (!c->active_ || c->started_) continue;  // disabled meanwhile: queued again when enabled
    // Set before the call, so the hook is not run a second time even if it throws.
    c->started_ = true;
    if (c->type_->onFirstActivated) CallHook(*c, c->type_->onFirstActivated, "OnFirstActivated");
    // Checked again because the hook may have disabled its own component. Frame hooks are thus
    // added only after the first activation.
    if (c->active_) AddHooks(*c);
  }
}

void Engine::RunPhysics() {
  // The scale and the step are latched here; hooks that change them affect the next frame.
  const float scale = time_.timeScale_;
  const float step = time_.fixedDeltaTime_;
  // The cap applies to real time, before scaling: a 2 s stall with a maximum of 0.1 and a scale of
  // 0.5 advances the game by 0.05 s.
  const double capped = std::min<double>(time_.frameRealDelta_, time_.maximumDeltaTime_);
  const double frameTime = capped * scale;
  time_.deltaTime_ = static_cast<float>(frameTime);
  time_.gameTime_ += frameTime;
  if (step > 0) {
    time_.accumulator_ += frameTime;
    int steps = 0;
    // The small tolerance keeps rounding from putting off a step that is due. With a step of 0.02
    // and 0.05 accumulated, two steps run and 0.01 stays, which gives an alpha of 0.5.
    while (time_.accumulator_ >= step - 1e-9) {
      if (steps == Time::kMaxStepsPerFrame) {
        // At the step limit the whole steps still owed are counted and thrown away, and the
        // fraction is kept: 0.07 at a step of 0.02 drops 3 and leaves 0.01. Otherwise a slow frame
        // would burden the ones after it.
        auto dropped = static_cast<uint64_t>((time_.accumulator_ + 1e-9) / step);
        time_.droppedSteps_ += dropped;
        time_.accumulator_ -= static_cast<double>(dropped) * step;
        if (time_.accumulator_ < 0) time_.accumulator_ = 0;
        break;
      }
      time_.inPhysics_ = true;
      time_.latchedStep_ = step;
      time_.fixedTime_ += step;
      physicsHooks_.Run([](auto& e) { CallHook(*e.component, e.fn, "OnPhysicsStep"); });
      ForEachSystem([&](EngineSystem& sys) { sys.BeforePhysicsStep(step); });
      ForEachSystem([&](EngineSystem& sys) { sys.StepPhysics(step); });
      ForEachSystem([&](EngineSystem& sys) { sys.AfterPhysicsStep(step); });
      time_.inPhysics_ = false;
      time_.accumulator_ -= step;
      ++steps;
    }
    // The tolerance may let the last step take slightly more than was there.
    if (time_.accumulator_ < 0) time_.accumulator_ = 0;
  }
  float alpha = step > 0 ? static_cast<float>(time_.accumulator_ / step) : 0.0f;
  ForEachSystem([&](EngineSystem& sys) { sys.AfterPhysicsPhase(alpha); });
}

void Engine::EndOfFrame() {
  if (!delayedDestroys_.empty()) {
    // Moves the entries that are due to the tail. They are taken out of the member before Destroy
    // runs, so the list is not walked while it may change.
    auto due = std::partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                              [&](const DelayedDestroy& d) { return d.when > time_.gameTime_ + 1e-9; });
    std::vector<DelayedDestroy> now(due, delayedDestroys_.end());
    delayedDestroys_.erase(due, delayedDestroys_.end());
    for (auto& d : now)
      if (Node* n = d.node.Get()) Destroy(*n);
  }
  ProcessLoads();
  // ProcessLoads returns early when no scene is unloading, so nodes destroyed singly are freed
  // here.
  FreeDestroyed();
  ForEachSystem([&](EngineSystem& sys) { sys.OnEndOfFrame(); });
  if (prefs_.Dirty() && options_.dataDir) prefs_.Save();
}

}  // namespace sky
