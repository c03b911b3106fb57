// A triangle mesh: vertices (position, normal, colour, texture coordinate) and 32-bit indices in memory, with its
// GPU copy made by the renderer at first draw, after which the memory copy is let go (the counts and bounds
// stay). Built by model loading, the terrain and the content tools.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace sky::render {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0, 1, 0};
  glm::vec4 colour{1.0f};
  glm::vec2 uv{0.0f};
};

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 Centre() const { return (min + max) * 0.5f; }
  float Radius() const { return glm::length(max - min) * 0.5f; }
};

class Mesh {
 public:
  Mesh() = default;
  Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  const std::string& Name() const { return name_; }
  // Empty once the renderer holds its copy (until Set fills them again).
  const std::vector<Vertex>& Vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  std::size_t IndexCount() const { return indexCount_; }
  std::size_t TriangleCount() const { return indexCount_ / 3; }
  const Bounds& LocalBounds() const { return bounds_; }

  // Replaces the contents; the GPU copy is refreshed at the next draw.
  void Set(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

  // The renderer's GPU copy (GL names); zero until first drawn.
  struct Gpu {
    std::uint32_t vao = 0, vbo = 0, ibo = 0, instanceVbo = 0;
    std::size_t instanceCapacity = 0;
    bool stale = true;
  };
  Gpu& GpuState() const { return gpu_; }
  // The renderer's copy is made: the memory copy goes (about a third of the models' memory in a level).
  void ReleaseMemoryCopy() const;

 private:
  std::string name_;
  mutable std::vector<Vertex> vertices_;
  mutable std::vector<std::uint32_t> indices_;
  std::size_t indexCount_ = 0;
  Bounds bounds_;
  mutable Gpu gpu_;
};

// Flat-shaded mesh building (each triangle gets its own vertices and face normal), for tools and tests.
// A triangle (a, b, c) faces where cross(b - a, c - a) points: in the game's left-handed, Y-up world that is
// clockwise on screen, which is what the renderer keeps.
class MeshBuilder {
 public:
  void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 colour);
  void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 colour);  // a b c d clockwise
  void Box(glm::vec3 centre, glm::vec3 size, glm::vec4 colour);
  // A closed cylinder or cone along Y from `base`; a radius of zero makes that end a point (no cap there).
  void Cylinder(glm::vec3 base, float height, float radiusBottom, float radiusTop, int sides, glm::vec4 colour,
                bool capped = true);
  void Sphere(glm::vec3 centre, glm::vec3 radii, int rings, int sides, glm::vec4 colour);
  void Torus(glm::vec3 centre, float radius, float tube, int sides, int tubeSides, glm::vec4 colour);  // in XY
  // Applies `m` to everything added since `from` (a vertex index from VertexCount()).
  void Transform(std::size_t from, const glm::mat4& m);
  std::size_t VertexCount() const { return vertices_.size(); }
  std::vector<Vertex>& Vertices() { return vertices_; }
  std::vector<std::uint32_t>& Indices() { return indices_; }

 private:
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace sky::render
