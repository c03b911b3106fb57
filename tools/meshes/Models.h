// The game's models, built from simple solids in one palette: flat-shaded facets, vertex colours, metres,
// +Z forward and +Y up. Used by the mesh tool and by the renderer's tests (which build the same models in memory).
#pragma once

#include "platform/render/Mesh.h"
#include "platform/render/ModelFile.h"

#include <string>
#include <vector>

namespace sky::meshes {

struct NamedModel {
  std::string file;  // e.g. "helicopter.glb"
  render::Model model;
};

std::vector<NamedModel> BuildAllModels();

// A distant tree's crown of 6 triangles about a centre `y` up (a squat double pyramid: `up` above, `down` below)
// on a trunk of 2: at a few pixels tall this reads as the far mesh's round crown on its trunk.
void DistantCrown(render::MeshBuilder& b, float y, float radius, float up, float down, glm::vec4 leaf, glm::vec4 bark);
// The three sides of a cone, no base, from a ring of `radius` at height `y` round the upright axis up to `apex`
// (the builder's cones give each side twice).
void ThreeSidedCone(render::MeshBuilder& b, float y, float radius, glm::vec3 apex, glm::vec4 colour);

}  // namespace sky::meshes
