// The level's ground: a height field (a grey PNG under content/terrain, or generated hills for test scenes)
// of a size in metres with the node's position as its corner, blended ground colours, tree instances, and
// the drawing distances the quality adjusters set. The first enabled one is the active terrain.
// Builds its terrain when it wakes; drawn by the RenderSystem.
#pragma once

#include "platform/render/Terrain.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace sky {

class Engine;

class TerrainRenderer : public Component {
 public:
  std::string heightmap;               // file under content/terrain; empty: generated hills
  int generatedResolution = 129;       // = 129, samples per side of generated hills (32n+1)
  int seed = 1;                        // = 1, generated hills and scattered trees
  Vec3 size{512, 60, 512};             // metres: width (x), height range (y), depth (z)
  Color sandColor{0.86f, 0.80f, 0.56f, 1}, grassColor{0.42f, 0.68f, 0.29f, 1};
  Color rockColor{0.55f, 0.52f, 0.48f, 1}, snowColor{0.95f, 0.96f, 0.98f, 1};
  std::vector<std::string> treePrototypes{"tree_pine.glb", "tree_round.glb"};  // far: "<name>_low.glb", distant: "<name>_distant.glb"
  int scatterTrees = 0;                // = 0, trees placed at wake on gentle slopes (or by the spawn map)
  // Optional maps under content/terrain, one pixel per height sample (top row = far edge, +Z):
  std::string splatmap;                // RGBA weights of the sand, grass, rock and snow layers; empty: from height and slope
  std::string treeSpawnMap;            // grey tree weights: a draw is kept where grey > a uniform 0..1 draw
  std::vector<Vec2> treeHeightBands;   // per prototype, world heights (min, max) it grows at; empty: anywhere
  // Drawing distances and detail (the quality adjusters' table sets these).
  float treeDistance = 2000, treeBillboardDistance = 50, treeCrossFadeLength = 5;
  int treeMaximumFullLODCount = 50;
  float detailObjectDistance = 80, heightmapPixelError = 5;
  int heightmapMaximumLOD = 0;
  float basemapDistance = 1000;

  static void Reflect(auto& r) {
    r.Field("heightmap", &TerrainRenderer::heightmap);
    r.Field("generatedResolution", &TerrainRenderer::generatedResolution).Range(33, 1025);
    r.Field("seed", &TerrainRenderer::seed);
    r.Field("size", &TerrainRenderer::size).Range(0, 100000);  // metres; the world is 2 km across
    r.Field("sandColor", &TerrainRenderer::sandColor);
    r.Field("grassColor", &TerrainRenderer::grassColor);
    r.Field("rockColor", &TerrainRenderer::rockColor);
    r.Field("snowColor", &TerrainRenderer::snowColor);
    r.Field("treePrototypes", &TerrainRenderer::treePrototypes);
    r.Field("scatterTrees", &TerrainRenderer::scatterTrees).Min(0);
    r.Field("splatmap", &TerrainRenderer::splatmap);
    r.Field("treeSpawnMap", &TerrainRenderer::treeSpawnMap);
    r.Field("treeHeightBands", &TerrainRenderer::treeHeightBands);
    r.Field("treeDistance", &TerrainRenderer::treeDistance).Min(0);
    r.Field("treeBillboardDistance", &TerrainRenderer::treeBillboardDistance).Min(0);
    r.Field("treeCrossFadeLength", &TerrainRenderer::treeCrossFadeLength).Min(0);
    r.Field("treeMaximumFullLODCount", &TerrainRenderer::treeMaximumFullLODCount).Min(0);
    r.Field("detailObjectDistance", &TerrainRenderer::detailObjectDistance).Min(0);
    r.Field("heightmapPixelError", &TerrainRenderer::heightmapPixelError).Range(1, 200);
    r.Field("heightmapMaximumLOD", &TerrainRenderer::heightmapMaximumLOD).Range(0, render::Terrain::kLevels - 1);
    r.Field("basemapDistance", &TerrainRenderer::basemapDistance).Min(0);
  }

  void OnWake();

  // Null until woken, or when the height map could not be read (logged).
  render::Terrain* Data() { return terrain_.get(); }
  const render::Terrain* Data() const { return terrain_.get(); }
  // Tree instances (positions normalised 0..1 of the size); game code may remove or add trees.
  std::vector<render::TreeInstance>& TreeInstances();
  // Ground height in metres at a world position's x and z (the node's y added); 0 without a terrain.
  float SampleHeight(Vec3 worldPosition) const;
  // Copies the reflected fields into the terrain's settings and layers (the RenderSystem calls it each draw).
  void ApplySettings();

  static TerrainRenderer* Active(const Engine& engine);

 private:
  bool LoadSplat(std::string* error);
  void ScatterTrees();
  bool SpawnTrees(std::string* error);

  std::unique_ptr<render::Terrain> terrain_;
  std::vector<render::TreeInstance> noTrees_;
};

}  // namespace sky
