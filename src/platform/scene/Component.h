// The base of every component. A component defines any of the hooks below as public member functions;
// they are found at compile time (requires) and called from flat per-hook arrays sorted by
// (type run order, wake serial). Owned by its Node; see Engine.h for the frame loop that calls them.
//
//   void OnWake(); void OnEnabled(); void OnDisabled(); void OnFirstActivated(); void OnFrame();
//   void OnLateFrame(); void OnPhysicsStep(); void OnFocus(bool); void OnEnterVolume(Collider&);
//   void OnStayInVolume(Collider&); void OnLeaveVolume(Collider&); void OnContact(const Contact&);
//   void OnPointerDown/Up/Click(const PointerEvent&); void OnDragBegin/OnDrag/OnDragEnd(const PointerEvent&);
//   static constexpr int RunOrder = -10;      // lower runs first, default 0
//   static void Reflect(auto& r) { ... }      // fields and bindable operations (content/Reflection.h)
#pragma once

#include <cstdint>
#include <functional>

#include "platform/scene/Object.h"
#include "platform/time/Sequence.h"

namespace sky {

class Node;
class Engine;
class Transform;
struct TypeInfo;
class Collider;    // physics
struct Contact;    // physics
struct PointerEvent;  // input

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  Node& GetNode() const { return *node_; }
  Transform& GetTransform() const;
  // Defined by the engine layer (see Scene::GetEngine).
  Engine& GetEngine() const;
  const TypeInfo& Type() const { return *type_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, woken, not destroyed, and on a live node: the state in which it gets hooks.
  bool IsActiveAndEnabled() const { return active_; }
  bool IsDestroyed() const { return destroyed_; }

  // Timed sequences owned by this component: stopped when its node is deactivated or it is destroyed,
  // not when it is merely disabled. Starting one on an inactive component is refused with a warning.
  SequenceHandle StartSequence(Sequence sequence);
  void StopSequence(SequenceHandle handle);
  void StopAllSequences();
  // Delayed and repeating calls in game time (sequences too: same ownership rules).
  CallHandle Invoke(float delaySeconds, std::function<void()> call);
  CallHandle InvokeRepeating(float delaySeconds, float periodSeconds, std::function<void()> call);

 private:
  friend class Engine;
  friend class Node;
  friend class SequenceScheduler;
  Node* node_ = nullptr;
  const TypeInfo* type_ = nullptr;
  uint64_t serial_ = 0;        // given at first wake; with the run order it fixes the hook order
  int sequenceCount_ = 0;      // running sequences owned by this component
  bool enabled_ = true;
  bool woken_ = false;
  bool started_ = false;       // OnFirstActivated ran (or was due and the type has none)
  bool startQueued_ = false;
  bool active_ = false;        // OnEnabled ran and OnDisabled did not since
  bool inHooks_ = false;
  bool destroyed_ = false;
};

}  // namespace sky
