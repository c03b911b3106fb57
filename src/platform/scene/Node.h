// A scene object: name, tag, layer, active flag, Transform, components and children. Scenes own their root
// nodes, nodes own their components and children; nothing moves after creation. Created by the content
// loader, Spawn/Clone or Engine::CreateNode; freed at the end of the frame in which it was destroyed.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeInfo.h"

namespace sky {

class Engine;
class Scene;
class SceneHost;

class Node final : public Object {
 public:
  ~Node() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer);  // 0..31; others are refused with an error

  bool ActiveSelf() const { return activeSelf_; }
  // True when this node and all its parents are active and its scene is loaded (the node is "live").
  bool ActiveInHierarchy() const { return live_; }
  void SetActive(bool active);
  bool IsDestroyed() const { return destroyed_; }

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  Node* Parent() const { return parent_; }
  // Moves the node under `parent` (null: a root of its scene). With worldPositionStays the world pose is kept.
  void SetParent(Node* parent, bool worldPositionStays = true);
  std::span<Node* const> Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Node* Child(int index) const;
  int SiblingIndex() const;
  // Moves the node to `index` among its siblings (the parent's children, or its scene's roots), shifting the
  // others up; out-of-range indices are clamped to first or last. Drawing and hit order follow this order.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }
  // "A" finds a direct child named A; "A/B" walks down. Inactive children are found too.
  Node* FindChild(std::string_view path) const;
  bool IsChildOf(const Node& ancestor) const;

  // Components ---------------------------------------------------------------------------------------
  template <class T> T* Get() const;
  template <class T> T* GetInChildren(bool includeInactive = false) const;
  template <class T> T* GetInParent() const;
  template <class T> std::vector<T*> GetAll() const;
  template <class T> std::vector<T*> GetAllInChildren(bool includeInactive = false) const;
  template <class T> T* Add();
  Component* AddByType(const TypeInfo& type);  // the loader and clones
  std::span<const std::unique_ptr<Component>> Components() const { return components_; }

  Scene& GetScene() const { return *scene_; }
  SceneHost& Host() const;
  // Defined by the engine layer (see Scene::GetEngine).
  Engine& GetEngine() const;
  Ref<Node> SelfRef() const { return Ref<Node>(this); }
  // "Root/Child/Leaf" inside its scene.
  std::string Path() const;

  // Trigger/contact delivery, called by the physics system after each step: every active and enabled
  // component of this node with the hook gets it.
  void SendEnterVolume(Collider& other);
  void SendStayInVolume(Collider& other);
  void SendLeaveVolume(Collider& other);
  void SendContact(const Contact& contact);
  // Pointer delivery (input's pointer routing): kind picks the hook.
  enum class PointerHook { Down, Up, Click, DragBegin, Drag, DragEnd };
  bool HasPointerHook(PointerHook hook) const;
  void SendPointer(PointerHook hook, const PointerEvent& e);

 private:
  friend class Engine;
  friend class Scene;
  explicit Node(Scene& scene, std::string name);
  bool Matches(const Component& c, TypeKey key) const;
  template <class T> static T* As(Component* c) {
    if (c->Type().key == TypeKeyOf<T>()) return static_cast<T*>(c);
    if constexpr (std::is_polymorphic_v<T>) return dynamic_cast<T*>(c);
    else return nullptr;
  }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool live_ = false;
  bool destroyed_ = false;
  Scene* scene_;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;  // owned
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_{*this};
};

// ---- templates ----------------------------------------------------------------------------------------

template <class T>
T* Node::Get() const {
  for (auto& c : components_)
    if (!c->IsDestroyed())
      if (T* t = As<T>(c.get())) return t;
  return nullptr;
}

template <class T>
T* Node::GetInChildren(bool includeInactive) const {
  if (!includeInactive && !live_) return nullptr;
  if (T* t = Get<T>()) return t;
  for (Node* child : children_)
    if (!child->destroyed_)
      if (T* t = child->GetInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
T* Node::GetInParent() const {
  for (const Node* n = this; n; n = n->parent_)
    if (T* t = n->Get<T>()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Node::GetAll() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (!c->IsDestroyed())
      if (T* t = As<T>(c.get())) out.push_back(t);
  return out;
}

template <class T>
std::vector<T*> Node::GetAllInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !live_) return out;
  auto mine = GetAll<T>();
  out.insert(out.end(), mine.begin(), mine.end());
  for (Node* child : children_) {
    if (child->destroyed_) continue;
    auto sub = child->GetAllInChildren<T>(includeInactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

template <class T>
T* Node::Add() {
  static_assert(std::is_base_of_v<Component, T>, "Add<T> needs a component type");
  return static_cast<T*>(AddByType(TypeInfoOf<T>()));
}

}  // namespace sky
