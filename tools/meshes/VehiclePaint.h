// What the flying models share: the palette of the helicopters and aircraft (the same bright, slightly warm tones
// as the world's models), the transforms their parts are placed with and the tubes their struts are made of.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "platform/render/Mesh.h"

namespace sky::meshes {

namespace paint {
inline const glm::vec4 red{0.88f, 0.25f, 0.2f, 1}, white{0.95f, 0.95f, 0.92f, 1}, darkGrey{0.26f, 0.28f, 0.32f, 1};
inline const glm::vec4 grey{0.55f, 0.58f, 0.62f, 1}, glass{0.36f, 0.62f, 0.82f, 1}, yellow{0.98f, 0.78f, 0.22f, 1};
inline const glm::vec4 orange{0.97f, 0.56f, 0.18f, 1}, blue{0.26f, 0.5f, 0.86f, 1}, navy{0.16f, 0.24f, 0.4f, 1};
inline const glm::vec4 olive{0.42f, 0.5f, 0.3f, 1}, oliveDark{0.3f, 0.36f, 0.22f, 1}, graphite{0.2f, 0.21f, 0.24f, 1};
inline const glm::vec4 gold{0.93f, 0.72f, 0.3f, 1}, rubber{0.14f, 0.14f, 0.16f, 1};
}  // namespace paint

inline glm::mat4 Translate(glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); }
inline glm::mat4 Rotate(float degrees, glm::vec3 axis) {
  return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), axis);
}

// A tube (or cone) from a to c, `sides` facets.
inline void Tube(render::MeshBuilder& b, glm::vec3 a, glm::vec3 c, float radiusA, float radiusC, int sides,
                 glm::vec4 colour, bool capped = true) {
  const glm::vec3 d = c - a;
  const float length = glm::length(d);
  const glm::vec3 dir = d / length, up(0, 1, 0);
  glm::mat4 turn(1.0f);
  const glm::vec3 axis = glm::cross(up, dir);
  if (glm::length(axis) > 1e-5f) {
    turn = glm::rotate(glm::mat4(1.0f), std::acos(glm::clamp(glm::dot(up, dir), -1.0f, 1.0f)), glm::normalize(axis));
  } else if (dir.y < 0) {
    turn = Rotate(180, {1, 0, 0});
  }
  const size_t from = b.VertexCount();
  b.Cylinder({0, 0, 0}, length, radiusA, radiusC, sides, colour, capped);
  b.Transform(from, Translate(a) * turn);
}

}  // namespace sky::meshes
