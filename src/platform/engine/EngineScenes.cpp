// Engine: scenes (load, unload, persistent), spawning and copying, finding, and the state hash.
#include <algorithm>

#include "platform/base/Log.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLoader.h"
#include "platform/engine/Engine.h"

namespace sky {

// Falls back to the persistent scene when no content scene is active, so the caller gets a usable
// reference even after the last content scene was unloaded.
Scene& Engine::ActiveScene() {
  if (active_) return *active_;
  return *persistent_;
}

void Engine::SetActiveScene(Scene& scene) {
  // A scene of kind Templates cannot become active; the call leaves the current choice as it was.
  if (scene.GetKind() == Scene::Kind::Templates) return;
  active_ = &scene;
}

std::vector<Scene*> Engine::Scenes() const {
  // The persistent scene comes first, then content scenes in the order they were added. Scenes
  // being unloaded are still in the list, so a caller that must not see them checks unloading_
  // itself.
  std::vector<Scene*> out{persistent_.get()};
  for (auto& s : scenes_) out.push_back(s.get());
  return out;
}

// Content scenes are searched before the persistent one, so they win when names are equal, and
// among equals the oldest wins. A scene marked for unloading can no longer be found.
Scene* Engine::FindScene(std::string_view name) const {
  for (auto& s : scenes_)
    if (s->Name() == name && !s->unloading_) return s.get();
  if (persistent_->Name() == name) return persistent_.get();
  return nullptr;
}

Scene& Engine::NewContentScene(std::string name, LoadMode mode) {
  // UnloadScene only marks and queues, it does not erase from scenes_, so calling it inside this
  // loop is valid.
  if (mode == LoadMode::Single)
    for (auto& s : scenes_)
      if (!s->unloading_) UnloadScene(*s);
  scenes_.push_back(std::make_unique<Scene>(*this, std::move(name), Scene::Kind::Content));
  return *scenes_.back();
}

Scene& Engine::CreateScene(std::string name) {
  Scene& s = NewContentScene(std::move(name), LoadMode::Additive);
  // A live scene wakes what is added to it right away, since CloneInto passes live_ on to
  // UpdateLive.
  s.live_ = true;
  active_ = &s;
  return s;
}

Scene& Engine::LoadScene(std::string_view name, LoadMode mode) {
  if (options_.contentDir.empty()) throw ContentError(std::string(name), "", "", 0, "no content folder is set");
  auto path = options_.contentDir / "scenes" / (std::string(name) + ".json");
  std::string display = "scenes/" + std::string(name) + ".json";
  // The file is read before LoadSceneJson unloads anything, so a failed read leaves the current
  // scenes running.
  std::string json = content::ReadFile(path, display);
  return LoadSceneJson(json, std::string(name), mode, display);
}

Scene& Engine::LoadSceneJson(std::string_view json, std::string name, LoadMode mode, std::string source) {
  // Build into a scene that is not yet listed, so a failed load leaves nothing behind.
  auto scene = std::make_unique<Scene>(*this, std::move(name), Scene::Kind::Content);
  scene->source_ = source;
  content::BuildScene(*this, *scene, json, source);
  // The old scenes go only after the build has succeeded, and before the new one is listed, or
  // this loop would unload the new scene too.
  if (mode == LoadMode::Single)
    for (auto& s : scenes_)
      if (!s->unloading_) UnloadScene(*s);
  scenes_.push_back(std::move(scene));
  Scene& s = *scenes_.back();
  // Made active before it wakes, so a hook that clones without a parent while waking puts the copy
  // into this scene.
  active_ = &s;
  WakeScene(s);
  return s;
}

// A trial build: the scene is never listed, made active or woken, and is dropped on return.
// Whatever BuildScene throws reaches the caller.
void Engine::CheckSceneJson(std::string_view json, std::string name, std::string source) {
  auto scene = std::make_unique<Scene>(*this, std::move(name), Scene::Kind::Content);
  scene->source_ = source;
  content::BuildScene(*this, *scene, json, source);
}

void Engine::WakeScene(Scene& scene) {
  scene.live_ = true;
  // Walk a snapshot: a root that moves itself into the persistent scene while it wakes (a service keeping itself
  // across loads) shifts the list, and an index walk would skip the root after it. Roots made during the walk are
  // woken as they are made, the scene being live already.
  const std::vector<Node*> roots(scene.roots_.begin(), scene.roots_.end());
  for (Node* root : roots) UpdateLive(*root, true);
}

// Only queues the request. ProcessLoads carries it out at the end of a frame and fills in the
// shared object, so the caller keeps the pointer and polls done, then looks at scene or error.
std::shared_ptr<const SceneLoadRequest> Engine::LoadSceneAsync(std::string_view name, LoadMode mode) {
  auto r = std::make_shared<SceneLoadRequest>();
  r->name = name;
  r->mode = mode;
  loadRequests_.push_back(r);
  return r;
}

void Engine::UnloadScene(Scene& scene) {
  // Only content scenes can be unloaded, and the flag keeps a second call from queueing the same
  // scene twice.
  if (scene.GetKind() != Scene::Kind::Content || scene.unloading_) return;
  scene.unloading_ = true;
  for (Node* r : std::vector<Node*>(scene.roots_)) {
    MarkDestroyed(*r);
    destroyedNodes_.push_back(r);
  }
  // The Scene object itself lives on until ProcessLoads erases it, so references to it stay valid
  // for the rest of the frame's hooks.
  unloadRequests_.push_back(&scene);
  if (active_ == &scene) {
    active_ = nullptr;
    // The newest scene that is not unloading takes over: with A, B and C loaded and C active,
    // unloading C activates B. If none is left, active_ stays null and ActiveScene returns the
    // persistent scene.
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it)
      if (!(*it)->unloading_) { active_ = it->get(); break; }
  }
}

// Loads run before unloads, so the scenes that a Single load replaces are freed in the same call.
void Engine::ProcessLoads() {
  // The queue is moved out first; a load requested by a hook during this loop waits for the next
  // call.
  auto requests = std::move(loadRequests_);
  loadRequests_.clear();
  for (auto& r : requests) {
    try {
      // A ContentError is kept in its own request, so the requests after it still run. done is set
      // on success and on failure alike.
      r->scene = &LoadScene(r->name, r->mode);
    } catch (const ContentError& e) {
      r->error = e.what();
      Log::Error("scene '{}' failed to load: {}", r->name, e.what());
    }
    r->done = true;
  }
  if (unloadRequests_.empty()) return;
  auto unloads = std::move(unloadRequests_);
  unloadRequests_.clear();
  // Systems hear of the unload while the nodes still exist. Then the nodes are freed, and last the
  // scenes, because nodes are built with a reference to their scene.
  for (Scene* s : unloads)
    ForEachSystem([&](EngineSystem& sys) { sys.OnSceneUnloading(*s); });
  FreeDestroyed();
  for (Scene* s : unloads) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [s](auto& p) { return p.get() == s; });
    if (it != scenes_.end()) scenes_.erase(it);
  }
}

// ---- templates, spawning, copying ----------------------------------------------------------------------

Template& Engine::GetTemplate(std::string_view name) {
  // Each template is built once and then served from the cache. It is stored only after a
  // successful build, so a failed one is tried again on the next call.
  auto it = templates_.find(name);
  if (it != templates_.end()) return *it->second;
  if (options_.contentDir.empty()) throw ContentError(std::string(name), "", "", 0, "no content folder is set");
  std::string display = "templates/" + std::string(name) + ".json";
  std::string json = content::ReadFile(options_.contentDir / "templates" / (std::string(name) + ".json"), display);
  Node* root = content::BuildTemplate(*this, json, display);
  auto t = std::unique_ptr<Template>(new Template(std::string(name), root));
  Template& ref = *t;
  templates_.emplace(std::string(name), std::move(t));
  return ref;
}

// Builds the nodes and components of the copy and notes each source-to-copy pair in the map, but
// leaves component fields at what create gave them. CloneInto fills those in afterwards. Destroyed
// nodes and components are left out.
Node* Engine::CopyTree(const Node& src, Node* parent, Scene& scene, std::map<Object*, Object*>& map) {
  Node* n = new Node(scene, src.name_);
  n->tag_ = src.tag_;
  n->layer_ = src.layer_;
  n->activeSelf_ = src.activeSelf_;
  n->transform_.SetLocal(src.transform_.LocalPosition(), src.transform_.LocalRotation(), src.transform_.LocalScale());
  if (parent) {
    parent->children_.push_back(n);
    n->parent_ = parent;
  }
  map[const_cast<Node*>(&src)] = n;
  for (auto& sc : src.components_) {
    // A type without a create function is not copied and gets no map entry, so references to such
    // a component keep pointing at the source's.
    if (sc->destroyed_ || !sc->type_->create) continue;
    Component* c = sc->type_->create();
    c->node_ = n;
    c->type_ = sc->type_;
    c->enabled_ = sc->enabled_;
    n->components_.emplace_back(c);
    map[sc.get()] = c;
  }
  for (Node* child : src.children_)
    if (!child->destroyed_) CopyTree(*child, n, scene, map);
  return n;
}

Node* Engine::Clone(const Node& source, Node* parent) {
  return CloneInto(source, parent, parent ? parent->GetScene() : ActiveScene());
}

// Copies in three steps: the structure, then the fields, then waking. The result is null only for
// a destroyed source.
Node* Engine::CloneInto(const Node& source, Node* parent, Scene& scene) {
  if (source.destroyed_) {
    Log::Warn("cannot copy destroyed node '{}'", source.Path());
    return nullptr;
  }
  std::map<Object*, Object*> map;
  Node* root = CopyTree(source, parent, scene, map);
  // Fields are copied once the whole tree exists, so inner references can point at the copies.
  RefRemap remap = [&map](Object* o) -> Object* {
    auto it = map.find(o);
    // Pointers to objects outside the copied tree are kept. A component that refers to its own
    // child and to a node elsewhere ends up with the copied child and the same outside node.
    return it == map.end() ? o : it->second;
  };
  for (auto& [from, to] : map) {
    auto* sc = dynamic_cast<Component*>(from);
    // The map also holds nodes, whose values CopyTree has already set.
    if (!sc) continue;
    auto* c = static_cast<Component*>(to);
    CopyFields(*sc->type_->fields, c->type_->self(c), sc->type_->self(sc), remap);
  }
  // With a parent, CopyTree has linked the root already; adding it as a scene root too would list
  // it twice.
  if (!parent) scene.AddRoot(root);
  // Waking comes last so that hooks see complete fields. Under a parent that is not live the copy
  // stays asleep.
  UpdateLive(*root, parent ? parent->live_ : scene.live_);
  return root;
}

Node* Engine::Spawn(const Template& tmpl, Node* parent) { return Clone(tmpl.Root(), parent); }

// ---- finding --------------------------------------------------------------------------------------------

namespace {
// The result means "go on": false ends the whole search, while a skipped subtree returns true so
// that its siblings are still visited.
bool Walk(Node& n, const std::function<bool(Node&)>& visit, bool includeInactive) {
  if (n.IsDestroyed() || (!includeInactive && !n.ActiveInHierarchy())) return true;
  if (!visit(n)) return false;
  // The index and size are read anew each round, so a visitor may append children during the walk.
  for (size_t i = 0; i < n.Children().size(); ++i)
    if (!Walk(*n.Children()[i], visit, includeInactive)) return false;
  return true;
}
}  // namespace

void Engine::ForEachNode(const std::function<bool(Node&)>& visit, bool includeInactive) const {
  for (Scene* s : Scenes()) {
    if (s->unloading_) continue;
    for (size_t i = 0; i < s->roots_.size(); ++i)
      if (!Walk(*s->roots_[i], visit, includeInactive)) return;
  }
}

Node* Engine::FindByName(std::string_view name) const {
  if (name.find('/') != std::string_view::npos) {
    // A path is looked up scene by scene, and an inactive match in one scene does not end the
    // search in the next.
    for (Scene* s : Scenes())
      if (Node* n = s->Find(name); n && n->ActiveInHierarchy()) return n;
    return nullptr;
  }
  Node* found = nullptr;
  ForEachNode([&](Node& n) {
    if (n.Name() == name) { found = &n; return false; }
    return true;
  }, false);
  return found;
}

Node* Engine::FindWithTag(std::string_view tag) const {
  Node* found = nullptr;
  ForEachNode([&](Node& n) {
    if (n.Tag() == tag) { found = &n; return false; }
    return true;
  }, false);
  return found;
}

std::vector<Node*> Engine::FindAllWithTag(std::string_view tag) const {
  std::vector<Node*> out;
  ForEachNode([&](Node& n) {
    if (n.Tag() == tag) out.push_back(&n);
    return true;
  }, false);
  return out;
}

size_t Engine::LiveNodeCount() const {
  size_t count = 0;
  ForEachNode([&](Node&) { ++count; return true; }, false);
  return count;
}

// Feeds active nodes, their components, the systems and the game time to one hasher. The order of
// feeding is part of the result, so reordering scenes, children or components changes the hash.
uint64_t Engine::StateHash() const {
  StateHasher h;
  ForEachNode([&](Node& n) {
    // Depth-first with each node's depth and name tells the tree apart as its paths would, without building them.
    std::uint64_t depth = 0;
    // Root A with children B and C gives depths 0, 1, 1; with C moved under B it gives 0, 1, 2,
    // though the names come in the same order.
    for (const Node* p = n.Parent(); p != nullptr; p = p->Parent()) ++depth;
    h.U64(depth);
    h.Str(n.Name());
    const Transform& t = n.GetTransform();
    Vec3 p = t.LocalPosition(), s = t.LocalScale();
    Quat q = t.LocalRotation();
    for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z, s.x, s.y, s.z}) h.F32(f);
    for (auto& c : n.Components()) {
      // An unhashed type adds neither its name nor its fields, so having such a component makes no
      // difference to the hash.
      if (c->IsDestroyed() || (!unhashedTypes_.empty() && unhashedTypes_.contains(c->Type().name))) continue;
      h.Str(c->Type().name);
      h.U64(c->Enabled());
      HashFields(*c->Type().fields, c->Type().self(c.get()), h);
    }
    return true;
  }, false);
  for (auto& [key, system] : systems_) system->HashState(h);
  h.F32(static_cast<float>(time_.GameTime()));
  return h.Value();
}

}  // namespace sky
