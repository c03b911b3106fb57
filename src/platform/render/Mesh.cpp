/*
 * Keeps a mesh's data in memory until its GPU copy exists, and generates flat-shaded shapes. Set
 * fills the lists, count and bounds and marks the GPU copy stale; ReleaseMemoryCopy later drops
 * only the lists. In the builder each shape comes down to Triangle, so the order of the corners
 * decides both the normal and the side that is seen, and Transform can then move the latest part
 * of what was built.
 */
#include "platform/render/Mesh.h"

#include <GLES3/gl3.h>

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace sky::render {

Mesh::Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices)
    : name_(std::move(name)) {
  Set(std::move(vertices), std::move(indices));
}

// The GL context that holds the names must still be current when a drawn mesh is destroyed.
Mesh::~Mesh() {
  // GL ignores zero names, so a mesh that was never drawn costs nothing here.
  if (gpu_.vao) glDeleteVertexArrays(1, &gpu_.vao);
  GLuint buffers[] = {gpu_.vbo, gpu_.ibo, gpu_.instanceVbo};
  if (gpu_.vbo || gpu_.ibo || gpu_.instanceVbo) glDeleteBuffers(3, buffers);
}

void Mesh::Set(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  // Kept apart from the list so that the count survives ReleaseMemoryCopy.
  indexCount_ = indices_.size();
  bounds_ = {};
  if (!vertices_.empty()) {
    // Starting from a vertex rather than zero keeps the bounds of a mesh far from the origin from
    // stretching back to it.
    bounds_.min = bounds_.max = vertices_[0].position;
    for (const Vertex& v : vertices_) {
      bounds_.min = glm::min(bounds_.min, v.position);
      bounds_.max = glm::max(bounds_.max, v.position);
    }
  }
  // Only a flag is set, so Set itself makes no GL calls.
  gpu_.stale = true;
}

void Mesh::ReleaseMemoryCopy() const {
  // Swapping with an empty temporary frees the storage, which clear() would keep as capacity.
  std::vector<Vertex>().swap(vertices_);
  std::vector<std::uint32_t>().swap(indices_);
}

void MeshBuilder::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 colour) {
  glm::vec3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  // The length is twice the triangle's area; leaving here also avoids a division by zero in the
  // normal.
  if (len < 1e-12f) return;  // degenerate: nothing to see
  n /= len;
  auto base = static_cast<std::uint32_t>(vertices_.size());
  // The texture coordinate is the position seen from above, taken before any Transform, which
  // leaves it alone.
  for (glm::vec3 p : {a, b, c}) vertices_.push_back({p, n, colour, glm::vec2(p.x, p.z)});
  indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

void MeshBuilder::Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 colour) {
  Triangle(a, b, c, colour);
  Triangle(a, c, d, colour);
}

void MeshBuilder::Box(glm::vec3 centre, glm::vec3 size, glm::vec4 colour) {
  glm::vec3 h = size * 0.5f;
  // Corners are named by signs: for size (2, 4, 6) around the origin, p(1, 1, -1) is (1, 2, -3).
  auto p = [&](float x, float y, float z) { return centre + glm::vec3(x * h.x, y * h.y, z * h.z); };
  Quad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), colour);      // top
  Quad(p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), colour);  // bottom
  Quad(p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1), colour);  // left (-X)
  Quad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), colour);      // right (+X)
  Quad(p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1), colour);  // back (-Z)
  Quad(p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1), colour);      // front (+Z)
}

void MeshBuilder::Cylinder(glm::vec3 base, float height, float radiusBottom, float radiusTop, int sides,
                           glm::vec4 colour, bool capped) {
  const float step = glm::two_pi<float>() / float(sides);
  // Corner 0 lies towards +Z, and i = sides comes round to it again, which closes the wall.
  auto ring = [&](int i, float r, float y) {
    float a = step * float(i);
    return base + glm::vec3(std::sin(a) * r, y, std::cos(a) * r);
  };
  glm::vec3 top = base + glm::vec3(0, height, 0);
  for (int i = 0; i < sides; ++i) {
    glm::vec3 b0 = ring(i, radiusBottom, 0), b1 = ring(i + 1, radiusBottom, 0);
    glm::vec3 t0 = ring(i, radiusTop, height), t1 = ring(i + 1, radiusTop, height);
    // Angles grow from +Z towards +X; the orders below keep cross(b - a, c - a) pointing outwards. An end of zero
    // radius is a point (its ring corners are all there): each side is then the one triangle left, with no cap.
    if (radiusTop > 0) Triangle(b0, t1, t0, colour);
    if (radiusBottom > 0) Triangle(b0, b1, t1, colour);
    if (capped && radiusTop > 0) Triangle(top, t0, t1, colour);
    if (capped && radiusBottom > 0) Triangle(base, b1, b0, colour);
  }
}

void MeshBuilder::Sphere(glm::vec3 centre, glm::vec3 radii, int rings, int sides, glm::vec4 colour) {
  auto point = [&](int ring, int side) {
    float polar = glm::pi<float>() * float(ring) / float(rings);
    float azimuth = glm::two_pi<float>() * float(side) / float(sides);
    // Ring 0 is the top pole and the last ring the bottom one. All sides meet there, so the end
    // rows need one triangle per side: 4 rings of 8 sides give 8 + 16 + 16 + 8 = 48.
    glm::vec3 unit(std::sin(polar) * std::sin(azimuth), std::cos(polar), std::sin(polar) * std::cos(azimuth));
    return centre + unit * radii;
  };
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < sides; ++s) {
      glm::vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
      // Rows run from the top down and sides towards +X; these orders keep the face normal outwards.
      if (r > 0) Triangle(a, d, b, colour);
      if (r < rings - 1) Triangle(b, d, c, colour);
    }
  }
}

void MeshBuilder::Torus(glm::vec3 centre, float radius, float tube, int sides, int tubeSides, glm::vec4 colour) {
  auto point = [&](int i, int j) {
    float u = glm::two_pi<float>() * float(i) / float(sides);
    float v = glm::two_pi<float>() * float(j) / float(tubeSides);
    glm::vec3 dir(std::cos(u), std::sin(u), 0);
    // The tube's angle starts at the outer rim: radius 2 with tube 0.5 reaches 2.5 there and 1.5
    // on the inside.
    return centre + dir * (radius + tube * std::cos(v)) + glm::vec3(0, 0, tube * std::sin(v));
  };
  for (int i = 0; i < sides; ++i)
    for (int j = 0; j < tubeSides; ++j) {
      glm::vec3 a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
      Quad(a, b, c, d, colour);
    }
}

void MeshBuilder::Transform(std::size_t from, const glm::mat4& m) {
  // The inverse transpose keeps normals perpendicular under uneven scaling: doubling X turns (1,
  // 1, 0) into (0.5, 1, 0) before normalising. The matrix must be invertible.
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
  bool mirrored = glm::determinant(glm::mat3(m)) < 0;
  for (std::size_t i = from; i < vertices_.size(); ++i) {
    vertices_[i].position = glm::vec3(m * glm::vec4(vertices_[i].position, 1));
    vertices_[i].normal = glm::normalize(normalMatrix * vertices_[i].normal);
  }
  // Mirroring reverses the corner order, so two indices are swapped to make the faces agree with
  // their normals again.
  if (mirrored) {
    // The first index speaks for the whole triangle, as Triangle adds its three corners together;
    // `from` must therefore not fall inside one.
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3)
      if (indices_[i] >= from) std::swap(indices_[i + 1], indices_[i + 2]);
  }
}

}  // namespace sky::render
