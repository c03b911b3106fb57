/*
 * Links a component's enabled state and timed calls to its node's host. Invoke and InvokeRepeating
 * wrap a callback in a small coroutine and pass it through StartSequence, so they share its
 * refusal rule and are stopped with the component's other sequences.
 */
#include "platform/scene/Component.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneHost.h"
#include "platform/time/SequenceScheduler.h"
#include "platform/time/Time.h"

namespace sky {
namespace {

// Waits until an absolute game time, so repeating calls do not drift with frame boundaries.
struct AtGameTime {
  double at;
  // Suspends even if the time has passed, so a zero delay still waits for the scheduler to resume
  // it.
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const {
    sequence_detail::SetWait(h, {SequenceWait::Kind::GameTime, at, 0, {}});
  }
  void await_resume() const noexcept {}
};

// The callback is taken by value so that it lives in the coroutine frame while the call waits.
Sequence DelayedCall(double at, std::function<void()> call) {
  co_await AtGameTime{at};
  call();
}

Sequence RepeatingCall(double at, double period, std::function<void()> call) {
  for (;;) {
    co_await AtGameTime{at};
    call();
    // Steps from the planned time, not the current one: start 10 with period 0.5 aims at 10.5,
    // then 11, even if a frame arrives late.
    if (period > 0) at += period;
    else co_await NextFrame();  // a zero period repeats once a frame instead of spinning
  }
}

}  // namespace

Component::~Component() {
  if (sequenceCount_ > 0 && node_) node_->Host().Sequences().StopOwnedBy(this);
}

Transform& Component::GetTransform() const { return node_->GetTransform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!node_ || destroyed_) return;
  SceneHost& host = node_->Host();
  if (enabled) {
    // Enabling before wake or under an inactive node only records the flag.
    if (woken_ && node_->ActiveInHierarchy()) host.Activate(*this);
  } else {
    host.Deactivate(*this, false);
  }
}

SequenceHandle Component::StartSequence(Sequence sequence) {
  // enabled_ is not checked, so a disabled component on an active node can still start sequences.
  if (destroyed_ || !node_ || !node_->ActiveInHierarchy()) {
    Log::Warn("sequence not started: '{}' ({}) is inactive or destroyed", node_ ? node_->Path() : "?", type_->name);
    return {};
  }
  return node_->Host().Sequences().Start(this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle handle) { handle.Stop(); }

void Component::StopAllSequences() {
  if (sequenceCount_ > 0) node_->Host().Sequences().StopOwnedBy(this);
}

CallHandle Component::Invoke(float delaySeconds, std::function<void()> call) {
  // A negative delay counts as zero, giving the current game time.
  double at = node_->Host().GetTime().GameTime() + std::max(0.0f, delaySeconds);
  return StartSequence(DelayedCall(at, std::move(call)));
}

CallHandle Component::InvokeRepeating(float delaySeconds, float periodSeconds, std::function<void()> call) {
  double at = node_->Host().GetTime().GameTime() + std::max(0.0f, delaySeconds);
  return StartSequence(RepeatingCall(at, periodSeconds, std::move(call)));
}

}  // namespace sky
