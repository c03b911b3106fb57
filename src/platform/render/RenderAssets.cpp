/*
 * Turns content names into loaded models and meshes, reading each file name once and answering
 * later requests from a map. Mesh lookups go through the model lookup, so both share that cache
 * and its error text. Failures are cached too, as null entries.
 */
#include "platform/render/RenderAssets.h"

namespace sky {

const render::Model* RenderAssets::Model(const std::string& file, std::string* error) {
  auto it = models_.find(file);
  if (it != models_.end()) {
    // A null entry records an earlier failed load. The file is not tried again, so a file repaired
    // while the program runs stays unavailable.
    if (!it->second && error) *error = "model " + file + " could not be loaded earlier";
    return it->second.get();
  }
  auto model = std::make_unique<render::Model>();
  if (file.find("..") != std::string::npos || std::filesystem::path(file).is_absolute()) {
    // Content names stay inside the model folder.
    if (error) *error = "model name " + file + " leaves the model folder";
    model.reset();
  } else if (!render::LoadModel(folder_ / file, *model, error)) {
    model.reset();
  }
  const render::Model* raw = model.get();
  models_[file] = std::move(model);
  return raw;
}

std::shared_ptr<const render::Mesh> RenderAssets::Mesh(const std::string& meshName, std::string* error) {
  // Without a '#', hash is npos and substr(0, npos) gives the whole name, so both forms load
  // through the same call.
  const size_t hash = meshName.find('#');
  const render::Model* model = Model(meshName.substr(0, hash), error);
  if (!model) return nullptr;
  if (hash == std::string::npos) {
    if (model->meshes.empty()) {
      if (error) *error = "model " + meshName + " has no mesh";
      return nullptr;
    }
    return model->meshes.front();
  }
  const std::string node = meshName.substr(hash + 1);
  const int index = model->FindNode(node);
  if (index < 0 || model->nodes[size_t(index)].mesh < 0) {
    if (error) *error = "model " + meshName.substr(0, hash) + " has no node \"" + node + "\" with a mesh";
    return nullptr;
  }
  return model->meshes[size_t(model->nodes[size_t(index)].mesh)];
}

}  // namespace sky
