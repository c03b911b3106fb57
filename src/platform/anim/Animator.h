// Plays an animator graph (content/assets/<graph>.json) on its node: named triggers move it between states,
// each state plays a clip of property keyframes on the node and its children, clip events call operations
// on the node's components. Advances on game time in the frame hook, after the game's own frame hooks.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorRuntime.h"
#include "platform/anim/ClipBinding.h"
#include "platform/scene/Component.h"

namespace sky {

class Animator : public Component {
 public:
  static constexpr int RunOrder = 100;

  std::string graph;          // data asset name of an AnimatorGraph
  float speed = 1.0f;         // = 1, multiplies every state's speed
  bool unscaledTime = false;  // = false; true plays on real time (menus while paused)

  static void Reflect(auto& r) {
    r.Field("graph", &Animator::graph);
    r.Field("speed", &Animator::speed).Min(0);
    r.Field("unscaledTime", &Animator::unscaledTime);
    r.Op("SetTrigger", &Animator::SetTrigger);
    r.Op("ResetTrigger", &Animator::ResetTrigger);
    r.Op("Play", &Animator::Play);
  }

  void SetTrigger(std::string name);
  void ResetTrigger(std::string name);
  void Play(std::string state);
  bool IsInState(std::string_view state) const;
  const std::string& CurrentState() const;
  float NormalizedTime() const { return runtime_ ? runtime_->NormalizedTime() : 0.0f; }
  // A graph given by code instead of content; it must outlive the animator.
  void SetGraph(const AnimatorGraph& g);

  void OnWake();
  void OnFrame();

 private:
  ClipBinding* BindingFor(const Clip& clip);

  const AnimatorGraph* graph_ = nullptr;
  std::unique_ptr<AnimatorRuntime> runtime_;
  std::vector<std::string> pending_;  // triggers set before the graph was there
  std::map<const Clip*, std::unique_ptr<ClipBinding>> bindings_;
  std::vector<const ClipEvent*> events_;
};

}  // namespace sky
