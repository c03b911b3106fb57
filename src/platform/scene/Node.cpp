/*
 * Builds and edits the node tree and passes physics and pointer hooks on to components. Changes to
 * activity, parent or components are recorded here and then reported to the SceneHost, which does
 * the activation bookkeeping. Hook calls go through Deliver, which looks up the function in each
 * component's TypeInfo and skips components that lack it or are not active and enabled.
 */
#include "platform/scene/Node.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneHost.h"

namespace sky {

Node::Node(Scene& scene, std::string name) : name_(std::move(name)), scene_(&scene) {}

// Frees the subtree before this node's own components. The node does not unlink itself from its
// parent or scene, so whoever deletes it alone must detach it first.
Node::~Node() {
  for (Node* c : children_) delete c;
  children_.clear();
  components_.clear();
}

SceneHost& Node::Host() const { return scene_->Host(); }

void Node::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("layer {} of '{}' is outside 0..31; kept {}", layer, Path(), layer_);
    return;
  }
  layer_ = layer;
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  // A root has no parent to inherit from, so its scene's live flag takes that place. live_ itself
  // is not written here.
  bool parentLive = parent_ ? parent_->live_ : scene_->IsLive();
  Host().UpdateLive(*this, parentLive);
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  // Moving a node below its own descendant would close a loop, and walks up the parents such as
  // Path would never end.
  if (parent && parent->IsChildOf(*this)) {
    Log::Error("cannot move '{}' under its own descendant '{}'", Path(), parent->Path());
    return;
  }
  // The world pose is read before Detach, while the old parent chain that defines it is still in
  // place.
  Vec3 pos = transform_.Position();
  Quat rot = transform_.Rotation();
  Vec3 scale = transform_.LossyScale();
  SceneHost& host = Host();
  host.Detach(*this);
  if (parent) {
    parent->children_.push_back(this);
    parent_ = parent;
    if (parent->scene_ != scene_) host.MoveToScene(*this, *parent->scene_);
  } else {
    // With no new parent the node becomes a root of the scene it is in now.
    scene_->AddRoot(this);
  }
  // The cached world values were computed under the old parent, so they and those of the
  // descendants must be recomputed even when the local values are kept.
  transform_.MarkDirty();
  if (worldPositionStays) {
    // Local scale is world scale divided by the new parent's, per axis: 2 under a parent of 4
    // becomes 0.5. An axis where the parent's scale is 0 keeps the world value, which avoids
    // dividing by zero.
    Vec3 parentScale = parent ? parent->transform_.LossyScale() : Vec3{1, 1, 1};
    Vec3 local{parentScale.x != 0 ? scale.x / parentScale.x : scale.x, parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
               parentScale.z != 0 ? scale.z / parentScale.z : scale.z};
    transform_.SetLocalScale(local);
    transform_.SetRotation(rot);
    transform_.SetPosition(pos);
  }
  // Done last, so the host sees the final parent, scene and pose.
  host.UpdateLive(*this, parent_ ? parent_->live_ : scene_->IsLive());
}

Node* Node::Child(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Node::SiblingIndex() const {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Node::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  const auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // The size is taken after the erase, so the end is a valid place to insert: moving A in A, B, C
  // to index 9 clamps to 2 and gives B, C, A.
  const int last = static_cast<int>(list.size());
  list.insert(list.begin() + std::clamp(index, 0, last), this);
}

// An empty path returns this node. Each step settles on the first child with the name: if two
// children are called A and only the second has a B, "A/B" returns null.
Node* Node::FindChild(std::string_view path) const {
  const Node* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (Node* c : at->children_)
      if (!c->destroyed_ && c->name_ == part) { next = c; break; }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Node*>(at);
}

// A node does not count as its own child, which is why SetParent tests for itself separately.
bool Node::IsChildOf(const Node& ancestor) const {
  for (const Node* p = parent_; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

std::string Node::Path() const {
  if (!parent_) return name_;
  return parent_->Path() + "/" + name_;
}

Component* Node::AddByType(const TypeInfo& type) {
  if (!type.create) {
    Log::Error("component type '{}' cannot be created (abstract or not default-constructible)", type.name);
    return nullptr;
  }
  if (destroyed_) {
    Log::Warn("component '{}' not added to destroyed node '{}'", type.name, Path());
    return nullptr;
  }
  Component* c = type.create();
  // The node and type must be set before the host is told, because the component's hooks are
  // looked up through its type.
  c->node_ = this;
  c->type_ = &type;
  components_.emplace_back(c);
  Host().OnComponentAdded(*c);
  return c;
}

namespace {
template <class Fn, class... A>
void Deliver(const std::vector<std::unique_ptr<Component>>& comps, Fn TypeInfo::*hook, A&... args) {
  // Index loop: a hook may add components to this node.
  for (size_t i = 0; i < comps.size(); ++i) {
    // The raw pointer stays good if a hook adds a component and the vector reallocates. The size
    // is read again each round, so a component added this way can still get the current call.
    Component* c = comps[i].get();
    Fn fn = c->Type().*hook;
    if (fn && c->IsActiveAndEnabled()) fn(c, args...);
  }
}
}  // namespace

void Node::SendEnterVolume(Collider& other) { Deliver(components_, &TypeInfo::onEnterVolume, other); }
void Node::SendStayInVolume(Collider& other) { Deliver(components_, &TypeInfo::onStayInVolume, other); }
void Node::SendLeaveVolume(Collider& other) { Deliver(components_, &TypeInfo::onLeaveVolume, other); }
void Node::SendContact(const Contact& contact) { Deliver(components_, &TypeInfo::onContact, contact); }

using PointerHookMember = TypeInfo::Pointer TypeInfo::*;
static PointerHookMember PointerMember(Node::PointerHook hook) {
  switch (hook) {
    case Node::PointerHook::Down: return &TypeInfo::onPointerDown;
    case Node::PointerHook::Up: return &TypeInfo::onPointerUp;
    case Node::PointerHook::Click: return &TypeInfo::onPointerClick;
    case Node::PointerHook::DragBegin: return &TypeInfo::onDragBegin;
    case Node::PointerHook::Drag: return &TypeInfo::onDrag;
    case Node::PointerHook::DragEnd: return &TypeInfo::onDragEnd;
  }
  return &TypeInfo::onPointerDown;
}

// Applies the same test as Deliver, so the answer matches what SendPointer would reach at this
// moment.
bool Node::HasPointerHook(PointerHook hook) const {
  auto member = PointerMember(hook);
  for (auto& c : components_)
    if (c->IsActiveAndEnabled() && c->Type().*member) return true;
  return false;
}

void Node::SendPointer(PointerHook hook, const PointerEvent& e) { Deliver(components_, PointerMember(hook), e); }

}  // namespace sky
