// What nodes, components, sequences and tweens need from whatever runs the scenes: the activation bookkeeping
// behind SetActive/SetParent/SetEnabled/Add, and the few services a component reaches (the sequence scheduler,
// Time, the tween runner, the cosmetic random stream). The engine (platform/engine) implements it; this layer
// sees only this interface, so it never includes the engine and links without it.
#pragma once

namespace sky {

class Component;
class Node;
class Random;
class Scene;
class SequenceScheduler;
class Time;
class TweenRunner;

class SceneHost {
 public:
  // Activation: a node's live flag changed (or may have); a component was added, enabled or disabled; a node
  // leaves its parent or scene root list, or moves (with its subtree) to another scene.
  virtual void UpdateLive(Node& node, bool parentLive) = 0;
  virtual void OnComponentAdded(Component& component) = 0;
  virtual void Activate(Component& component) = 0;
  virtual void Deactivate(Component& component, bool stopSequences) = 0;
  virtual void Detach(Node& node) = 0;
  virtual void MoveToScene(Node& node, Scene& scene) = 0;

  // Services.
  virtual SequenceScheduler& Sequences() = 0;
  virtual const Time& GetTime() const = 0;
  virtual TweenRunner& GetTweens() = 0;
  virtual Random& Cosmetic() = 0;

 protected:
  ~SceneHost() = default;
};

}  // namespace sky
