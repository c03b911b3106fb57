// Draws a model from content/models at its node's transform, with a material and an optional far mesh.
// Renderers that share mesh and material are drawn instanced together. Resolves its model when it wakes
// (a missing file or node is logged with the node path and field); drawn by the RenderSystem.
#pragma once

#include "platform/render/DrawList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace sky {

class MeshRenderer : public Component {
 public:
  std::string mesh;          // "crate.glb" (every node of the model) or "helicopter.glb#MainRotor" (one node)
  std::string lowMesh;       // optional mesh beyond lodDistance, same form (one mesh)
  float lodDistance = 80;    // = 80, metres (times the quality level's lod bias)
  float cullDistance = 0;    // = 0, metres; 0 = the quality level's draw distance
  render::Shading shading = render::Shading::VertexColoured;
  Color color{1, 1, 1, 1};   // multiplies the mesh's vertex colours
  float emission = 0;        // = 0, 0..1, how much of the colour ignores the light
  bool castShadows = true;
  bool doubleSided = false;

  static void Reflect(auto& r) {
    r.Field("mesh", &MeshRenderer::mesh);
    r.Field("lowMesh", &MeshRenderer::lowMesh);
    r.Field("lodDistance", &MeshRenderer::lodDistance).Min(0);
    r.Field("cullDistance", &MeshRenderer::cullDistance).Min(0);
    r.Field("shading", &MeshRenderer::shading).Enum({"Lit", "Unlit", "Transparent", "VertexColoured"});
    r.Field("color", &MeshRenderer::color);
    r.Field("emission", &MeshRenderer::emission).Range(0, 1);
    r.Field("castShadows", &MeshRenderer::castShadows);
    r.Field("doubleSided", &MeshRenderer::doubleSided);
  }

  void OnWake();

  // The meshes to draw and their poses in the node's space (several for a whole model).
  struct Part {
    std::shared_ptr<const render::Mesh> mesh;
    Mat4 pose{1.0f};
  };
  const std::vector<Part>& Parts() const { return parts_; }
  const std::shared_ptr<const render::Mesh>& Low() const { return low_; }
  // Loads `mesh` and `lowMesh` again (after changing them at run time). False when either fails.
  bool Resolve();
  render::Material MakeMaterial() const;

 private:
  std::string resolved_;
  std::vector<Part> parts_;
  std::shared_ptr<const render::Mesh> low_;
};

}  // namespace sky
