#include "platform/scene/Component.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"

namespace sky {
namespace {

// Waits until an absolute game time, so repeating calls do not drift with frame boundaries.
struct AtGameTime {
  double at;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const {
    sequence_detail::SetWait(h, {SequenceWait::Kind::GameTime, at, 0, {}});
  }
  void await_resume() const noexcept {}
};

Sequence DelayedCall(double at, std::function<void()> call) {
  co_await AtGameTime{at};
  call();
}

Sequence RepeatingCall(double at, double period, std::function<void()> call) {
  for (;;) {
    co_await AtGameTime{at};
    call();
    if (period > 0) at += period;
    else co_await NextFrame();  // a zero period repeats once a frame instead of spinning
  }
}

}  // namespace

Component::~Component() {
  if (sequenceCount_ > 0 && node_) node_->GetEngine().Sequences().StopOwnedBy(this);
}

Transform& Component::GetTransform() const { return node_->GetTransform(); }
Engine& Component::GetEngine() const { return node_->GetEngine(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!node_ || destroyed_) return;
  Engine& e = node_->GetEngine();
  if (enabled) {
    if (woken_ && node_->ActiveInHierarchy()) e.Activate(*this);
  } else {
    e.Deactivate(*this, false);
  }
}

SequenceHandle Component::StartSequence(Sequence sequence) {
  if (destroyed_ || !node_ || !node_->ActiveInHierarchy()) {
    Log::Warn("sequence not started: '{}' ({}) is inactive or destroyed", node_ ? node_->Path() : "?", type_->name);
    return {};
  }
  return node_->GetEngine().Sequences().Start(this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle handle) { handle.Stop(); }

void Component::StopAllSequences() {
  if (sequenceCount_ > 0) node_->GetEngine().Sequences().StopOwnedBy(this);
}

CallHandle Component::Invoke(float delaySeconds, std::function<void()> call) {
  double at = node_->GetEngine().GetTime().GameTime() + std::max(0.0f, delaySeconds);
  return StartSequence(DelayedCall(at, std::move(call)));
}

CallHandle Component::InvokeRepeating(float delaySeconds, float periodSeconds, std::function<void()> call) {
  double at = node_->GetEngine().GetTime().GameTime() + std::max(0.0f, delaySeconds);
  return StartSequence(RepeatingCall(at, periodSeconds, std::move(call)));
}

}  // namespace sky
