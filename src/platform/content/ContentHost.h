// What the content loader and the data assets need from whatever owns the scenes: the type registry, the content
// folder, templates by name, and making, copying and destroying nodes. The engine (platform/engine) implements
// it; the loader sees only this interface, so it never includes the engine and links without it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace sky {

class Node;
class Scene;
class Template;
class TypeRegistry;

class ContentHost {
 public:
  virtual TypeRegistry& Types() = 0;
  // Empty: no content files (inline JSON only).
  virtual const std::filesystem::path& ContentDir() const = 0;
  // content/templates/<name>.json, loaded once. Throws ContentError.
  virtual Template& GetTemplate(std::string_view name) = 0;
  virtual Node& CreateNode(std::string name, Node* parent, Scene* scene) = 0;
  // A copy of `source` (reflected fields, inner references remapped) under `parent` in `scene`.
  virtual Node* CloneInto(const Node& source, Node* parent, Scene& scene) = 0;
  // The hidden scene holding template prototypes (never live).
  virtual Scene& TemplateScene() = 0;
  virtual void Destroy(Node& node, float delaySeconds) = 0;

 protected:
  ~ContentHost() = default;
};

}  // namespace sky
