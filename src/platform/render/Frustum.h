// A view frustum as six planes, for culling meshes, instances and terrain chunks before they reach the GPU.
// Built by the renderer from each camera's view-projection matrix.
#pragma once

#include <glm/glm.hpp>

#include <array>

namespace sky::render {

class Frustum {
 public:
  explicit Frustum(const glm::mat4& viewProjection);
  // False only when the sphere lies wholly outside; a sphere touching a plane counts as visible.
  bool SphereVisible(glm::vec3 centre, float radius) const;
  bool BoxVisible(glm::vec3 min, glm::vec3 max) const;

 private:
  std::array<glm::vec4, 6> planes_;  // xyz inward normal, w offset: visible when dot(n, p) + w >= 0
};

}  // namespace sky::render
