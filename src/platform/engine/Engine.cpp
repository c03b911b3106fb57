// Engine: construction, teardown and activation (wake, enable, disable, destroy).
#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/scene/Component.h"

namespace sky {
namespace {
// Kept in construction order, which lets Current() take the back. Engines may die in a different
// order, so the destructor erases by value.
std::vector<Engine*>& LiveEngines() {
  static std::vector<Engine*> engines;
  return engines;
}

// Logs a std::exception from a hook and returns normally, so one failing component does not stop
// the others. The caller carries on as if the hook had finished: a component whose OnEnabled threw
// stays active.
template <class Fn, class... A>
void CallHook(Component& c, Fn fn, const char* hook, A... args) {
  try {
    fn(&c, args...);
  } catch (const std::exception& e) {
    Log::Error("{} of '{}' ({}) threw: {}", hook, c.GetNode().Path(), c.Type().name, e.what());
  }
}
}  // namespace

EngineSystem::~EngineSystem() = default;

// Game code runs only under the engine, so the host of every scene it can reach is an Engine.
Engine& Scene::GetEngine() const { return static_cast<Engine&>(host_); }
Engine& Node::GetEngine() const { return scene_->GetEngine(); }
Engine& Component::GetEngine() const { return node_->GetEngine(); }

// Members initialise in their order of declaration in Engine.h: options_ comes before the clock
// and random streams that read it, and time_ before the scheduler that takes it.
Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      clock_(options_.clock),
      gameplay_(options_.seed, 1),
      cosmetic_(options_.seed, 2),
      sequences_(std::make_unique<SequenceScheduler>(time_)),
      assets_(std::make_unique<Assets>(*this)) {
  persistent_ = std::make_unique<Scene>(*this, "Persistent", Scene::Kind::Persistent);
  persistent_->live_ = true;
  templateScene_ = std::make_unique<Scene>(*this, "Templates", Scene::Kind::Templates);
  if (options_.dataDir) prefs_.Open(*options_.dataDir / "prefs.txt");
  LiveEngines().push_back(this);
}

Engine::~Engine() {
  tearingDown_ = true;
  // Nodes first, with their OnDisabled hooks (so components drop their event tokens), then systems.
  sequences_->StopAll();
  tweens_.Clear();
  for (auto& s : scenes_) UnloadScene(*s);
  // Iterates over a copy, since OnDisabled hooks may add or move root nodes.
  for (Node* r : std::vector<Node*>(persistent_->roots_)) Destroy(*r);
  // As in a normal unload: systems drop per-scene state while the nodes still exist, then they are freed.
  for (auto& s : scenes_)
    ForEachSystem([&](EngineSystem& sys) { sys.OnSceneUnloading(*s); });
  ForEachSystem([&](EngineSystem& sys) { sys.OnSceneUnloading(*persistent_); });
  // Must run while the scenes exist, because Detach unlinks a root through its scene.
  FreeDestroyed();
  scenes_.clear();
  persistent_.reset();
  // Templates hold raw pointers to nodes of the template scene, so they go before it.
  templates_.clear();
  templateScene_.reset();
  // Hooks run since the first StopAll may have started new sequences.
  sequences_->StopAll();
  systems_.clear();
  for (auto& reset : instanceSlots_) reset();
  // Saved this late so that preferences set by teardown hooks are included.
  if (options_.dataDir) prefs_.Save();
  auto& live = LiveEngines();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Engine* Engine::Current() {
  auto& live = LiveEngines();
  return live.empty() ? nullptr : live.back();
}

// ---- activation ---------------------------------------------------------------------------------------

void Engine::UpdateLive(Node& n, bool parentLive) {
  bool live = parentLive && n.activeSelf_ && !n.destroyed_;
  // No change here means none below: a switched-off child stays not live when its parent wakes,
  // and its subtree is skipped.
  if (live == n.live_) return;
  n.live_ = live;
  // Index loops throughout: hooks may add components or children, or flip the node again.
  for (size_t i = 0; i < n.components_.size(); ++i) {
    // A hook flipped the node, and the nested UpdateLive has already dealt with the components, so
    // this pass stops.
    if (n.live_ != live) break;
    Component& c = *n.components_[i];
    if (live) WakeAndEnable(c);
    else Deactivate(c, true);
  }
  // Passes n.live_ rather than live, so after such a flip the children follow the node's present
  // state.
  for (size_t i = 0; i < n.children_.size(); ++i) UpdateLive(*n.children_[i], n.live_);
}

void Engine::WakeAndEnable(Component& c) {
  if (c.destroyed_) return;
  // Waking happens once, even for a component that is not enabled. The flag is set before the hook
  // so that re-entry cannot wake it twice. serial_ numbers components in wake order and is part of
  // their hook key.
  if (!c.woken_) {
    c.woken_ = true;
    c.serial_ = nextSerial_++;
    if (c.type_->onWake) CallHook(c, c.type_->onWake, "OnWake");
  }
  // Tested after OnWake, which may have disabled or destroyed the component or switched off its
  // node.
  if (c.enabled_ && !c.destroyed_ && c.node_->live_) Activate(c);
}

void Engine::Activate(Component& c) {
  if (c.active_ || c.destroyed_ || !c.woken_) return;
  c.active_ = true;
  if (c.type_->onEnabled) CallHook(c, c.type_->onEnabled, "OnEnabled");
  if (!c.active_) return;  // disabled by its own OnEnabled
  // A started component gets its frame hooks back at once; a new one waits in startQueue_ for its
  // first activation. startQueued_ prevents a second entry when it is toggled while waiting.
  if (c.started_) {
    AddHooks(c);
  } else if (!c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
  }
}

void Engine::Deactivate(Component& c, bool stopSequences) {
  if (c.active_) {
    // Cleared before OnDisabled, so a nested call from that hook does not run it again.
    c.active_ = false;
    RemoveHooks(c);
    if (c.type_->onDisabled) CallHook(c, c.type_->onDisabled, "OnDisabled");
  }
  // Outside the active_ test, because an inactive component may still own sequences.
  if (stopSequences && c.sequenceCount_ > 0) sequences_->StopOwnedBy(&c);
}

void Engine::AddHooks(Component& c) {
  // OnEnabled may switch its component off and on again, in which case the nested Activate has
  // already added the hooks.
  if (c.inHooks_) return;
  c.inHooks_ = true;
  const TypeInfo& t = *c.type_;
  if (t.onPhysicsStep) physicsHooks_.Add(t.runOrder, c.serial_, &c, t.onPhysicsStep);
  if (t.onFrame) frameHooks_.Add(t.runOrder, c.serial_, &c, t.onFrame);
  if (t.onLateFrame) lateHooks_.Add(t.runOrder, c.serial_, &c, t.onLateFrame);
  if (t.onFocus) focusHooks_.Add(t.runOrder, c.serial_, &c, t.onFocus);
}

void Engine::RemoveHooks(Component& c) {
  if (!c.inHooks_) return;
  c.inHooks_ = false;
  const TypeInfo& t = *c.type_;
  // Removal uses the same run order and serial as AddHooks, so neither may change while the
  // component is registered.
  if (t.onPhysicsStep) physicsHooks_.Remove(t.runOrder, c.serial_, &c);
  if (t.onFrame) frameHooks_.Remove(t.runOrder, c.serial_, &c);
  if (t.onLateFrame) lateHooks_.Remove(t.runOrder, c.serial_, &c);
  if (t.onFocus) focusHooks_.Remove(t.runOrder, c.serial_, &c);
}

void Engine::OnComponentAdded(Component& c) {
  if (c.node_->live_) WakeAndEnable(c);
}

// Marks the whole subtree but frees nothing, so pointers to it hold until FreeDestroyed.
// OnDisabled runs before the component's own destroyed_ is set, and only if the node was live.
void Engine::MarkDestroyed(Node& n) {
  if (n.destroyed_) return;
  n.destroyed_ = true;
  bool wasLive = n.live_;
  n.live_ = false;
  for (size_t i = 0; i < n.components_.size(); ++i) {
    Component& c = *n.components_[i];
    if (wasLive) Deactivate(c, true);
    c.destroyed_ = true;
    // Also covers nodes that were not live, and sequences started by OnDisabled itself.
    if (c.sequenceCount_ > 0) sequences_->StopOwnedBy(&c);
  }
  for (size_t i = 0; i < n.children_.size(); ++i) MarkDestroyed(*n.children_[i]);
}

void Engine::Destroy(Node& node, float delaySeconds) {
  if (node.destroyed_) return;
  if (delaySeconds > 0) {
    // Stores a due time: at game time 12, a delay of 3 gives 15. Zero or a negative delay destroys
    // now.
    delayedDestroys_.push_back({time_.GameTime() + delaySeconds, Ref<Node>(&node)});
    return;
  }
  MarkDestroyed(node);
  destroyedNodes_.push_back(&node);
}

void Engine::Destroy(Component& c) {
  if (c.destroyed_) return;
  Deactivate(c, true);
  c.destroyed_ = true;
  destroyedComponents_.push_back(&c);
}

void Engine::FreeDestroyed() {
  // Repeats because destructors may destroy more objects; each round takes the lists over before
  // working on them.
  while (!destroyedNodes_.empty() || !destroyedComponents_.empty()) {
    auto comps = std::move(destroyedComponents_);
    destroyedComponents_.clear();
    for (Component* c : comps) {
      if (c->node_->destroyed_) continue;  // goes with its node
      auto& list = c->node_->components_;
      auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
      if (it != list.end()) list.erase(it);
    }
    auto nodes = std::move(destroyedNodes_);
    destroyedNodes_.clear();
    // A node under another destroyed node is freed with it.
    std::vector<Node*> tops;
    // Picks every top before deleting any, since the walk reads parents. With B under A and both
    // listed, only A is deleted; deleting B as well would free it twice.
    for (Node* n : nodes) {
      bool underDestroyed = false;
      for (Node* p = n->parent_; p; p = p->parent_)
        if (p->destroyed_) { underDestroyed = true; break; }
      if (!underDestroyed && std::find(tops.begin(), tops.end(), n) == tops.end()) tops.push_back(n);
    }
    for (Node* n : tops) {
      Detach(*n);
      delete n;
    }
  }
}

// ---- tree edits ---------------------------------------------------------------------------------------

void Engine::Detach(Node& n) {
  // Leaves scene_ and live_ as they were; a caller that keeps the node must attach it elsewhere.
  if (n.parent_) {
    auto& list = n.parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), &n), list.end());
    n.parent_ = nullptr;
  } else {
    n.scene_->RemoveRoot(&n);
  }
}

// Expects a detached node. Updates scene_ through the subtree but does not touch live_.
void Engine::AttachRoot(Node& n, Scene& scene) {
  scene.AddRoot(&n);
  MoveToScene(n, scene);
}

void Engine::MoveToScene(Node& n, Scene& scene) {
  n.scene_ = &scene;
  for (Node* c : n.children_) MoveToScene(*c, scene);
}

Node& Engine::CreateNode(std::string name, Node* parent, Scene* scene) {
  Scene& target = parent ? parent->GetScene() : (scene ? *scene : ActiveScene());
  Node* n = new Node(target, std::move(name));
  if (parent) {
    parent->children_.push_back(n);
    n->parent_ = parent;
  } else {
    target.AddRoot(n);
  }
  // Set directly, without hooks, as the node has no components yet; those added later wake through
  // OnComponentAdded.
  n->live_ = n->activeSelf_ && (parent ? parent->live_ : target.live_);
  return *n;
}

void Engine::KeepAcrossLoads(Node& node) {
  if (node.parent_) {
    Log::Warn("KeepAcrossLoads works on root nodes only; '{}' has a parent", node.Path());
    return;
  }
  if (node.scene_ == persistent_.get()) return;
  // Detach first: it finds the old scene through scene_, which AttachRoot overwrites.
  Detach(node);
  AttachRoot(node, *persistent_);
}

void Engine::SetFocus(bool focused) {
  // Set before the hooks, so HasFocus() already gives the new value inside them.
  focused_ = focused;
  focusHooks_.Run([&](auto& e) { CallHook(*e.component, e.fn, "OnFocus", focused); });
  ForEachSystem([&](EngineSystem& sys) { sys.OnFocus(focused); });
}

void Engine::Post(std::function<void()> fn) {
  std::lock_guard lock(postMutex_);
  posted_.push_back(std::move(fn));
}

// The null owner means no component's end stops it.
SequenceHandle Engine::StartSequence(Sequence sequence) { return sequences_->Start(nullptr, std::move(sequence)); }

void Destroy(Node& node, float delaySeconds) { node.GetEngine().Destroy(node, delaySeconds); }
void Destroy(Component& component) { component.GetEngine().Destroy(component); }
Node* Spawn(const Template& tmpl, Node* parent) {
  // Without a parent, the engine comes from the template's own prototype tree, not from Current(),
  // which matters when several engines are alive.
  Engine& e = parent ? parent->GetEngine() : tmpl.Root().GetEngine();
  return e.Spawn(tmpl, parent);
}
Node* Clone(const Node& source, Node* parent) { return source.GetEngine().Clone(source, parent); }
void KeepAcrossLoads(Node& node) { node.GetEngine().KeepAcrossLoads(node); }

}  // namespace sky
