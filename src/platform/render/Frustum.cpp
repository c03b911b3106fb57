/*
 * Tests bounding shapes against the six clip planes of a matrix, each plane being the matrix's
 * last row plus or minus another row. glm stores columns first, so m[c][r] gathers a row.
 */
#include "platform/render/Frustum.h"

namespace sky::render {

Frustum::Frustum(const glm::mat4& m) {
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  // Unit normals make dot + w a true distance, which SphereVisible needs to compare with a radius.
  for (glm::vec4& p : planes_) p /= glm::length(glm::vec3(p));
}

bool Frustum::SphereVisible(glm::vec3 centre, float radius) const {
  for (const glm::vec4& p : planes_)
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  return true;
}

bool Frustum::BoxVisible(glm::vec3 min, glm::vec3 max) const {
  for (const glm::vec4& p : planes_) {
    // The corner furthest along the plane's normal decides.
    glm::vec3 far(p.x >= 0 ? max.x : min.x, p.y >= 0 ? max.y : min.y, p.z >= 0 ? max.z : min.z);
    // When even this corner is behind one plane, the whole box is.
    if (glm::dot(glm::vec3(p), far) + p.w < 0) return false;
  }
  return true;
}

}  // namespace sky::render
