// Models in glTF binary files (.glb): a node tree (name, parent, local pose, mesh) and its meshes. Loaded by the
// game's mesh renderers, written by the content tool. Files hold glTF's right-handed axes; the game's left-handed
// ones are reached by mirroring X (model front stays +Z, up stays +Y), done here both ways.
#pragma once

#include "platform/render/Mesh.h"

#include <glm/gtc/quaternion.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace sky::render {

struct ModelNode {
  std::string name;
  int parent = -1;  // index into Model::nodes, -1 for a root; parents come before their children
  glm::vec3 translation{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 scale{1.0f};
  int mesh = -1;  // index into Model::meshes, -1 for none
};

struct Model {
  std::vector<ModelNode> nodes;
  std::vector<std::shared_ptr<Mesh>> meshes;

  int FindNode(std::string_view name) const;
  glm::mat4 NodeToModel(int node) const;  // the node's pose in the model's space
};

// False, with the file and the reason in `error`, when the file is missing, malformed or uses what we do not read
// (non-triangle primitives, missing positions).
bool LoadModel(const std::filesystem::path& path, Model& out, std::string* error);
bool SaveModel(const std::filesystem::path& path, const Model& model, std::string* error);

}  // namespace sky::render
