// The game's models, built from simple solids in one palette: flat-shaded facets, vertex colours, metres,
// +Z forward and +Y up. Used by the mesh tool and by the renderer's tests (which build the same models in memory).
#pragma once

#include "platform/render/ModelFile.h"

#include <string>
#include <vector>

namespace sky::meshes {

struct NamedModel {
  std::string file;  // e.g. "helicopter.glb"
  render::Model model;
};

std::vector<NamedModel> BuildAllModels();

}  // namespace sky::meshes
