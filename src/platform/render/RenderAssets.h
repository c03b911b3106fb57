// Models and meshes by content name, loaded once from content/models and shared by every renderer component.
// "helicopter.glb" names a whole model; "helicopter.glb#MainRotor" the mesh of one of its nodes. Owned by the
// RenderSystem; components resolve their names when they wake (on the CPU; GL copies come at first draw).
#pragma once

#include "platform/render/ModelFile.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace sky {

class RenderAssets {
 public:
  explicit RenderAssets(std::filesystem::path modelFolder) : folder_(std::move(modelFolder)) {}

  // Null with the file and the reason in `error` when the file cannot be read or has no such node.
  const render::Model* Model(const std::string& file, std::string* error);
  std::shared_ptr<const render::Mesh> Mesh(const std::string& meshName, std::string* error);

 private:
  std::filesystem::path folder_;
  std::map<std::string, std::unique_ptr<render::Model>, std::less<>> models_;
};

}  // namespace sky
