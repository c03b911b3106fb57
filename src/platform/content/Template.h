// A template (a node tree in content/templates/<name>.json) ready to spawn. Its prototype tree lives in
// the engine's hidden template scene, never live; Spawn copies it with the same routine as Clone.
#pragma once

#include <string>

#include "platform/scene/Object.h"

namespace sky {

class Node;

class Template final : public Object {
 public:
  const std::string& Name() const { return name_; }
  const Node& Root() const { return *root_; }
  Node& Root() { return *root_; }

 private:
  friend class Engine;
  Template(std::string name, Node* root) : name_(std::move(name)), root_(root) {}
  std::string name_;
  Node* root_;
};

}  // namespace sky
