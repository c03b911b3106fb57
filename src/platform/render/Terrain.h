// A height-field terrain: heights on a grid over a size in metres, blended ground layers, tree instances and the
// drawing settings the quality adjusters change. Split into square chunks with coarser levels of detail whose
// worst height error is known, so the renderer can pick each chunk's level by its error on screen.
// Owned by the terrain component (or a test); drawn through DrawList::terrains.
#pragma once

#include "platform/render/DrawList.h"

#include <glm/gtc/type_precision.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sky::render {

// The drawing distances and detail of a terrain (the quality adjusters set them per quality level).
struct TerrainSettings {
  float treeDistance = 2000;          // metres; trees beyond are not drawn
  float treeBillboardDistance = 50;   // trees beyond use their low-detail mesh
  float treeCrossFadeLength = 5;      // metres; kept for the quality table (trees switch meshes without a fade)
  int treeMaximumFullLODCount = 50;   // at most this many trees use the full mesh, nearest first
  float detailObjectDistance = 80;    // metres; kept for the quality table (no ground details are drawn yet)
  float heightmapPixelError = 5;      // a coarser chunk is used while its height error stays under this on screen
  int heightmapMaximumLOD = 0;        // finest level used: 0 = full resolution, 1 = every other sample, ...
  float basemapDistance = 1000;       // beyond this the ground shows its layer colours without the detail texture
};

struct TerrainLayer {
  glm::vec3 colour{0.5f};
  float detailStrength = 0.25f;  // how much the detail texture varies the colour, 0..1
};

// Beyond this a tree is a few pixels tall at any quality level (and in the fog): its distant mesh, when it has
// one, is drawn instead of the far mesh.
inline constexpr float kTreeDistantMeshDistance = 600;  // metres

struct TreePrototype {
  std::shared_ptr<const Mesh> mesh;     // near
  std::shared_ptr<const Mesh> lowMesh;  // far (may be null: the near mesh is used)
  Material material;
  std::shared_ptr<const Mesh> distantMesh = nullptr;  // beyond kTreeDistantMeshDistance (may be null: as without it)
};

struct TreeInstance {
  glm::vec3 position{0.0f};  // normalised 0..1 along each axis of the terrain's size
  int prototype = 0;
  float widthScale = 1, heightScale = 1;
  float rotation = 0;  // degrees about up
  glm::vec4 colour{1.0f};
};

class Terrain {
 public:
  static constexpr int kChunkQuads = 32;
  static constexpr int kLevels = 5;  // strides 1, 2, 4, 8, 16

  // `heights` holds resolutionX × resolutionZ samples, row by row along x, each 0..1 of size.y.
  // Resolutions must be kChunkQuads × n + 1 (33, 65, ..., 513); a wrong size or count is refused.
  static std::unique_ptr<Terrain> Create(int resolutionX, int resolutionZ, glm::vec3 size, std::vector<float> heights,
                                         std::string* error);
  // A grey PNG (8 or 16 bits, square, 32n+1 pixels per side; top row = the far edge, +Z) as heights.
  static std::unique_ptr<Terrain> FromHeightmap(const std::filesystem::path& png, glm::vec3 size, std::string* error);
  ~Terrain();

  int ResolutionX() const { return resX_; }
  int ResolutionZ() const { return resZ_; }
  glm::vec3 Size() const { return size_; }
  float SampleHeight(int x, int z) const { return heights_[size_t(z) * resX_ + x] * size_.y; }
  // Height in metres at a point in the terrain's own space (x, z in 0..size), interpolated on the triangles.
  float HeightAt(float x, float z) const;

  TerrainSettings settings;
  std::array<TerrainLayer, 4> layers;  // sand, grass, rock, snow by default
  std::vector<TreePrototype> treePrototypes;
  std::vector<TreeInstance> trees;

  // Per-sample layer weights as bytes (4 per sample, summing to about 255: the precision the ground's vertices
  // carry them in): the default comes from height and slope; set your own with SetSplat (same count as the
  // samples).
  const std::vector<glm::u8vec4>& Splat() const { return splat_; }
  bool SetSplat(std::vector<glm::u8vec4> weights);
  // Weights 0..1 (summing to 1) as bytes, rounded.
  static glm::u8vec4 SplatBytes(glm::vec4 weights);

  struct Chunk {
    int x0 = 0, z0 = 0;  // first sample
    glm::vec3 min{0.0f}, max{0.0f};
    std::array<float, kLevels> error{};  // worst height difference in metres against full resolution
    std::array<std::uint32_t, kLevels> indexCount{};
    std::uint32_t skirtBase = 0;  // first vertex of the chunk's skirts
  };
  const std::vector<Chunk>& Chunks() const { return chunks_; }

  // GPU copy, made by the renderer at first draw.
  struct Gpu {
    std::uint32_t vao = 0, vbo = 0, ibo = 0, detail = 0;
    bool stale = true;
  };
  Gpu& GpuState() const { return gpu_; }
  std::vector<Vertex> BuildVertices() const;       // grid, then the skirts hiding cracks between levels

  // The ground's detail texture: `side` × `side` RGBA texels (side a power of two, at least 16) that tile
  // seamlessly, one pattern per layer (sand ripples, grass patches, rock streaks, snow drifts) as smooth noise
  // of several sizes around mid-grey.
  static std::vector<std::uint8_t> DetailPattern(int side);
  // Appends the chunk's triangles at a level (stride 1 << level) with its skirts: made when asked, as the
  // renderer picks levels each frame, rather than kept for every chunk and level (megabytes for the island).
  void AppendIndices(const Chunk& chunk, int level, std::vector<std::uint32_t>& out) const;

 private:
  Terrain() = default;
  void BuildChunks();
  void DefaultSplat();

  int resX_ = 0, resZ_ = 0;
  glm::vec3 size_{0.0f};
  std::vector<float> heights_;
  std::vector<glm::u8vec4> splat_;
  std::vector<Chunk> chunks_;
  mutable Gpu gpu_;
};

}  // namespace sky::render
