// A loaded content scene (or the persistent one, or the hidden one holding template prototypes). Owns its
// root nodes. Built inactive by the loader, then woken in one go; unloading destroys its nodes at the end
// of the frame and tells every engine system (each content scene has its own per-scene state).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class Engine;
class Node;
class SceneHost;

class Scene {
 public:
  enum class Kind { Content, Persistent, Templates };
  Scene(SceneHost& host, std::string name, Kind kind);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& SourceFile() const { return source_; }
  Kind GetKind() const { return kind_; }
  bool IsPersistent() const { return kind_ == Kind::Persistent; }
  // Loaded and woken: its active nodes are live.
  bool IsLive() const { return live_; }
  bool IsUnloading() const { return unloading_; }
  // Whatever runs this scene (the engine, to this layer).
  SceneHost& Host() const { return host_; }
  // The game's way to the engine: defined by the engine layer, which is the only host game code runs under.
  Engine& GetEngine() const;
  std::span<Node* const> Roots() const { return roots_; }
  // Finds a node by path from a root: "Root/Child".
  Node* Find(std::string_view path) const;

 private:
  friend class Engine;
  friend class Node;
  friend class SceneLoader;
  void AddRoot(Node* n);
  void RemoveRoot(Node* n);

  SceneHost& host_;
  std::string name_;
  std::string source_;
  Kind kind_;
  bool live_ = false;
  bool unloading_ = false;
  std::vector<Node*> roots_;  // owned
};

}  // namespace sky
