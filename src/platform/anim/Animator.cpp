/*
 * Connects an AnimatorRuntime to a node. SetGraph builds the runtime, from the named asset on wake
 * or from a graph given by code. After that each frame advances the runtime, writes the pose
 * through a ClipBinding kept per clip, and then fires the events passed. Until a runtime exists,
 * triggers are queued and Play does nothing.
 */
#include "platform/anim/Animator.h"

#include "platform/base/Log.h"
#include "platform/content/ContentError.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"

namespace sky {

void Animator::OnWake() {
  // A graph set by code before waking wins over the asset name.
  if (graph_ || graph.empty()) return;
  const AnimatorGraph& g = GetEngine().GetAssets().Get<AnimatorGraph>(graph);
  const std::string fault = g.Validate();
  if (!fault.empty()) throw ContentError("assets/" + graph + ".json", GetNode().Path(), "graph", 0, fault);
  SetGraph(g);
}

void Animator::SetGraph(const AnimatorGraph& g) {
  graph_ = &g;
  // Bindings are keyed by clip address, so those of the previous graph must not carry over.
  bindings_.clear();
  runtime_ = std::make_unique<AnimatorRuntime>(g);
  for (const auto& t : pending_) runtime_->SetTrigger(t);
  pending_.clear();
}

void Animator::SetTrigger(std::string name) {
  if (runtime_) runtime_->SetTrigger(name);
  else pending_.push_back(std::move(name));
}

void Animator::ResetTrigger(std::string name) {
  if (runtime_) runtime_->ResetTrigger(name);
  std::erase(pending_, name);
}

void Animator::Play(std::string state) {
  if (runtime_ && !runtime_->Play(state)) Log::Error("animator on '{}' has no state \"{}\"", GetNode().Path(), state);
}

bool Animator::IsInState(std::string_view state) const { return runtime_ && runtime_->CurrentStateName() == state; }

const std::string& Animator::CurrentState() const {
  static const std::string kNone;
  return runtime_ ? runtime_->CurrentStateName() : kNone;
}

ClipBinding* Animator::BindingFor(const Clip& clip) {
  // Built on first use, so a clip that is never reached never has its paths looked up.
  auto& b = bindings_[&clip];
  if (!b) b = std::make_unique<ClipBinding>(GetNode(), clip);
  return b.get();
}

void Animator::OnFrame() {
  if (!runtime_) return;
  const Time& time = GetEngine().GetTime();
  const float dt = (unscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime()) * speed;
  // Update only appends, so last frame's events must go first or they would fire again.
  events_.clear();
  const Clip* before = runtime_->CurrentClip();
  runtime_->Update(dt, &events_);
  // A clip left on its exit time still shows its last pose, under whatever the next state animates.
  if (const Clip* left = runtime_->LeftClip()) SampleClip(*left, runtime_->LeftTime(), *BindingFor(*left));
  if (const Clip* clip = runtime_->CurrentClip()) {
    runtime_->Sample(*BindingFor(*clip));
  }
  // Events of every clip passed this frame go to the same node's components.
  if (!events_.empty()) {
    const Clip* owner = before ? before : runtime_->CurrentClip();
    if (owner) BindingFor(*owner)->Fire(events_);
  }
}

}  // namespace sky
