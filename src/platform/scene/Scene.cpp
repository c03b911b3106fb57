/*
 * Keeps a scene's list of owned roots and finds nodes by path. AddRoot does not take the node out
 * of an earlier list, so callers detach it first.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/scene/Node.h"

namespace sky {

Scene::Scene(SceneHost& host, std::string name, Kind kind) : host_(host), name_(std::move(name)), kind_(kind) {}

Scene::~Scene() {
  for (Node* n : roots_) delete n;
}

void Scene::AddRoot(Node* n) {
  n->parent_ = nullptr;
  n->scene_ = this;
  roots_.push_back(n);
}

void Scene::RemoveRoot(Node* n) { roots_.erase(std::remove(roots_.begin(), roots_.end(), n), roots_.end()); }

Node* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (Node* r : roots_) {
    if (r->IsDestroyed() || r->Name() != first) continue;
    if (slash == std::string_view::npos) return r;
    // When this root lacks the rest of the path, the search goes on to later roots of the same
    // name.
    if (Node* n = r->FindChild(path.substr(slash + 1))) return n;
  }
  return nullptr;
}

}  // namespace sky
