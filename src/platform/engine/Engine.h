// The engine: scenes, the frame loop, Time, the clock, random streams, preferences, engine systems, the
// type registry, sequences and tweens. One per process or test. Game code reaches it through
// Component::GetEngine() (or Engine::Current()). The layers below (scene, time, content) reach it only as the
// SceneHost and ContentHost it implements.
//
// One frame (RunFrame):
//   1. systems' OnInputPhase; queued main-thread calls run
//   2. pending OnFirstActivated hooks; systems' OnPointerPhase
//   3. physics: time scale and step latched; accumulator += min(real dt, max frame time) * scale; while it
//      holds a step (at most 16): every OnPhysicsStep, systems Before/Step/AfterPhysicsStep; then
//      AfterPhysicsPhase(alpha)
//   4. every OnFrame   5. sequences whose wait is over resume, then tweens advance   6. every OnLateFrame
//   7. systems' OnRender (when rendering is on)   8. destroys, scene loads/unloads, preference flush
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/Prefs.h"
#include "platform/base/Random.h"
#include "platform/content/Assets.h"
#include "platform/content/ContentHost.h"
#include "platform/content/Template.h"
#include "platform/engine/EngineSystem.h"
#include "platform/scene/HookList.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneHost.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/SequenceScheduler.h"
#include "platform/time/Time.h"
#include "platform/time/Tween.h"

namespace sky {

struct EngineOptions {
  Clock::Mode clock = Clock::Mode::Virtual;
  uint64_t seed = 1;
  std::filesystem::path contentDir;              // empty: no content files (inline JSON only)
  std::optional<std::filesystem::path> dataDir;  // empty: preferences stay in memory
};

enum class LoadMode { Single, Additive };

// A scene load asked for during a frame: done at the end of that frame.
struct SceneLoadRequest {
  std::string name;
  LoadMode mode = LoadMode::Additive;
  bool done = false;
  std::string error;
  Scene* scene = nullptr;
  float Progress() const { return done ? 1.0f : 0.0f; }
};

class Engine final : public SceneHost, public ContentHost {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The most recently made engine still alive (for static helpers such as Assets::Load).
  static Engine* Current();

  Time& GetTime() { return time_; }
  const Time& GetTime() const override { return time_; }
  Clock& GetClock() { return clock_; }
  Random& Gameplay() { return gameplay_; }
  Random& Cosmetic() override { return cosmetic_; }
  Prefs& GetPrefs() { return prefs_; }
  TypeRegistry& Types() override { return types_; }
  SequenceScheduler& Sequences() override { return *sequences_; }
  TweenRunner& GetTweens() override { return tweens_; }
  Assets& GetAssets() { return *assets_; }
  const std::filesystem::path& ContentDir() const override { return options_.contentDir; }
  const std::optional<std::filesystem::path>& DataDir() const { return options_.dataDir; }

  // ---- scenes -----------------------------------------------------------------------------------------
  Scene& PersistentScene() { return *persistent_; }
  // The hidden scene holding template prototypes (never live).
  Scene& TemplateScene() override { return *templateScene_; }
  // Where nodes made without a parent go: the last loaded content scene, else the persistent one.
  Scene& ActiveScene();
  void SetActiveScene(Scene& scene);
  std::vector<Scene*> Scenes() const;  // persistent first, then content scenes in load order
  Scene* FindScene(std::string_view name) const;
  // An empty live content scene.
  Scene& CreateScene(std::string name);
  // Loads content/scenes/<name>.json now: built inactive, resolved, then woken. Single unloads the other
  // content scenes first (their nodes are destroyed at the end of the frame). Throws ContentError.
  Scene& LoadScene(std::string_view name, LoadMode mode = LoadMode::Single);
  Scene& LoadSceneJson(std::string_view json, std::string name, LoadMode mode = LoadMode::Additive,
                       std::string source = "inline");
  // Builds a scene file's nodes into a scratch scene and drops them, waking nothing: throws the ContentError a
  // load would (used to check a scene the game cannot start without before it is needed).
  void CheckSceneJson(std::string_view json, std::string name, std::string source);
  // Loads at the end of the current frame (or the next one when called between frames).
  std::shared_ptr<const SceneLoadRequest> LoadSceneAsync(std::string_view name, LoadMode mode = LoadMode::Additive);
  void UnloadScene(Scene& scene);

  // ---- nodes ------------------------------------------------------------------------------------------
  Node& CreateNode(std::string name, Node* parent = nullptr, Scene* scene = nullptr) override;
  // Marks the node (and its subtree) destroyed: one OnDisabled, no further hooks, freed at the end of the
  // frame, or after `delaySeconds` of game time.
  void Destroy(Node& node, float delaySeconds = 0) override;
  void Destroy(Component& component);
  // Copies a template or a node tree (reflected fields; inner references remapped) under `parent`
  // (null: a root of the active scene) and wakes it when live.
  Node* Spawn(const Template& tmpl, Node* parent = nullptr);
  Node* Clone(const Node& source, Node* parent = nullptr);
  // The same into a given scene (the loader builds template instances into a scene not yet live).
  Node* CloneInto(const Node& source, Node* parent, Scene& scene) override;
  // content/templates/<name>.json, loaded once. Throws ContentError.
  Template& GetTemplate(std::string_view name) override;
  // Moves a root node into the persistent scene.
  void KeepAcrossLoads(Node& node);

  Node* FindByName(std::string_view name) const;  // live nodes only, scenes in order, depth first
  Node* FindWithTag(std::string_view tag) const;
  std::vector<Node*> FindAllWithTag(std::string_view tag) const;
  template <class T> T* FindObjectOfType(bool includeInactive = false) const;
  template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  // Visits every node of the live scenes (persistent first), depth first; return false to stop.
  void ForEachNode(const std::function<bool(Node&)>& visit, bool includeInactive) const;

  // ---- frame loop -------------------------------------------------------------------------------------
  // One frame with `realDelta` seconds of real time since the last one (the front end advances the clock).
  void RunFrame(double realDelta);
  bool InFrame() const { return inFrame_; }
  void SetRenderEnabled(bool on) { renderEnabled_ = on; }
  void SetFocus(bool focused);
  bool HasFocus() const { return focused_; }
  // `exitCode` is what the program ends with (1: the game cannot go on, such as a scene it cannot start without).
  void RequestQuit(int exitCode = 0) {
    quitRequested_ = true;
    if (exitCode != 0) exitCode_ = exitCode;
  }
  bool QuitRequested() const { return quitRequested_; }
  int ExitCode() const { return exitCode_; }
  // Thread-safe: `fn` runs on the main thread at the start of the next frame.
  void Post(std::function<void()> fn);
  // Sequences not owned by a component (services); they end when done or at teardown.
  SequenceHandle StartSequence(Sequence sequence);

  // ---- systems and single instances ---------------------------------------------------------------------
  template <class S> S& System();
  template <class S> S* FindSystem() const;
  // Sets a static single-instance Ref and remembers it, so engine teardown resets it.
  template <class T> void SetInstance(Ref<T>& slot, T* value) {
    slot = Ref<T>(value);
    instanceSlots_.push_back([&slot] { slot.Reset(); });
  }

  // Hash of every live node's transform and reflected fields, then each system's own state such as the
  // rigid bodies' poses and velocities (determinism tests).
  uint64_t StateHash() const;
  // Components of this type are left out of StateHash: tools that drive a run (an autopilot, an input recorder)
  // rather than part of the game's state.
  void ExcludeFromStateHash(std::string typeName) { unhashedTypes_.insert(std::move(typeName)); }
  size_t PendingFirstActivations() const { return startQueue_.size(); }
  size_t LiveNodeCount() const;

 private:
  friend class Node;
  friend class Component;
  friend class SequenceScheduler;

  // activation
  void UpdateLive(Node& node, bool parentLive) override;
  void WakeAndEnable(Component& c);
  void Activate(Component& c) override;
  void Deactivate(Component& c, bool stopSequences) override;
  void AddHooks(Component& c);
  void RemoveHooks(Component& c);
  void MarkDestroyed(Node& node);
  void OnComponentAdded(Component& c) override;
  void WakeScene(Scene& scene);
  void AttachRoot(Node& node, Scene& scene);
  void Detach(Node& node) override;
  void MoveToScene(Node& node, Scene& scene) override;

  // frame phases
  void RunFirstActivations();
  void RunPhysics();
  void EndOfFrame();
  void FreeDestroyed();
  void DoUnload(Scene& scene);
  void ProcessLoads();
  Node* CopyTree(const Node& source, Node* parent, Scene& scene, std::map<Object*, Object*>& map);
  Scene& NewContentScene(std::string name, LoadMode mode);

  EngineOptions options_;
  Clock clock_;
  Time time_;
  Random gameplay_;
  Random cosmetic_;
  Prefs prefs_;
  TypeRegistry types_;
  std::unique_ptr<SequenceScheduler> sequences_;
  TweenRunner tweens_;
  std::unique_ptr<Assets> assets_;

  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> templateScene_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // content scenes in load order
  Scene* active_ = nullptr;
  std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;

  HookList<void (*)(Component*)> physicsHooks_, frameHooks_, lateHooks_;
  HookList<void (*)(Component*, bool)> focusHooks_;
  std::vector<Ref<Component>> startQueue_;
  uint64_t nextSerial_ = 1;

  struct DelayedDestroy {
    double when;
    Ref<Node> node;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Node*> destroyedNodes_;
  std::vector<Component*> destroyedComponents_;
  std::vector<std::shared_ptr<SceneLoadRequest>> loadRequests_;
  std::vector<Scene*> unloadRequests_;

  std::vector<std::pair<TypeKey, std::unique_ptr<EngineSystem>>> systems_;
  // Calls fn on every system by index: a hook may create a system (from a trigger hook, say), which grows the list
  // under the walk; the newcomer joins the same pass.
  template <class Fn>
  void ForEachSystem(Fn&& fn) {
    for (std::size_t i = 0; i < systems_.size(); ++i) fn(*systems_[i].second);
  }
  std::vector<std::function<void()>> instanceSlots_;
  std::mutex postMutex_;
  std::vector<std::function<void()>> posted_;

  bool inFrame_ = false;
  bool renderEnabled_ = false;
  bool focused_ = true;
  bool quitRequested_ = false;
  int exitCode_ = 0;
  std::set<std::string, std::less<>> unhashedTypes_;
  bool tearingDown_ = false;
};

// Free forms of the engine services, for game code.
void Destroy(Node& node, float delaySeconds = 0);
void Destroy(Component& component);
Node* Spawn(const Template& tmpl, Node* parent = nullptr);
Node* Clone(const Node& source, Node* parent = nullptr);
void KeepAcrossLoads(Node& node);

// ---- templates ----------------------------------------------------------------------------------------

template <class S>
S& Engine::System() {
  if (S* s = FindSystem<S>()) return *s;
  std::unique_ptr<S> made;
  if constexpr (std::is_constructible_v<S, Engine&>) made = std::make_unique<S>(*this);
  else made = std::make_unique<S>();
  S* raw = made.get();
  systems_.emplace_back(TypeKeyOf<S>(), std::move(made));
  return *raw;
}

template <class S>
S* Engine::FindSystem() const {
  for (auto& [key, sys] : systems_)
    if (key == TypeKeyOf<S>()) return static_cast<S*>(sys.get());
  return nullptr;
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
  T* found = nullptr;
  ForEachNode([&](Node& n) {
    for (auto& c : n.Components()) {
      if (c->IsDestroyed() || (!includeInactive && !c->IsActiveAndEnabled())) continue;
      if (T* t = dynamic_cast<T*>(c.get())) { found = t; return false; }
    }
    return true;
  }, includeInactive);
  return found;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  ForEachNode([&](Node& n) {
    for (auto& c : n.Components()) {
      if (c->IsDestroyed() || (!includeInactive && !c->IsActiveAndEnabled())) continue;
      if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return true;
  }, includeInactive);
  return out;
}

}  // namespace sky
