/*
 * Turns the mesh names into shared meshes with poses for drawing: OnWake runs Resolve, which fills
 * parts_ and low_, and MakeMaterial packs the current look fields into a fresh render::Material on
 * each call.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/base/Log.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderSystem.h"
#include "platform/engine/Engine.h"

namespace sky {

void MeshRenderer::OnWake() { Resolve(); }

bool MeshRenderer::Resolve() {
  RenderAssets& assets = GetEngine().System<RenderSystem>().Assets();
  // Both results are emptied first, so a failed lookup leaves nothing of the previous mesh behind.
  parts_.clear();
  low_.reset();
  resolved_ = mesh + "|" + lowMesh;
  if (mesh.empty()) return true;  // nothing to draw yet
  std::string error;
  bool ok = true;
  // A name without '#' gives one part per node that has a mesh, posed in model space; with '#' the
  // single part gets the identity pose.
  if (mesh.find('#') == std::string::npos) {
    if (const render::Model* model = assets.Model(mesh, &error)) {
      for (size_t i = 0; i < model->nodes.size(); ++i)
        if (model->nodes[i].mesh >= 0)
          parts_.push_back({model->meshes[size_t(model->nodes[i].mesh)], model->NodeToModel(int(i))});
    }
  } else if (auto m = assets.Mesh(mesh, &error)) {
    parts_.push_back({m, Mat4(1.0f)});
  }
  if (parts_.empty()) {
    Log::Error("{}: MeshRenderer.mesh: {}", GetNode().Path(), error);
    ok = false;
  }
  if (!lowMesh.empty()) {
    low_ = assets.Mesh(lowMesh, &error);
    if (!low_) {
      Log::Error("{}: MeshRenderer.lowMesh: {}", GetNode().Path(), error);
      ok = false;
    }
  }
  return ok;
}

render::Material MeshRenderer::MakeMaterial() const {
  render::Material m;
  m.shading = shading;
  m.colour = {color.r, color.g, color.b, color.a};
  m.emission = emission;
  m.castShadows = castShadows;
  m.doubleSided = doubleSided;
  return m;
}

}  // namespace sky
