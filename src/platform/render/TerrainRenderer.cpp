#include "platform/render/TerrainRenderer.h"

#include "platform/base/Log.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ValueNoise.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace sky {
namespace {

using render::Hash01;
using render::ValueNoise;

std::vector<float> Hills(int n, std::uint32_t seed) {
  std::vector<float> h(size_t(n) * n);
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      const float u = float(x) / float(n - 1), v = float(z) / float(n - 1);
      float sum = 0, amplitude = 0.55f, frequency = 3;
      for (int octave = 0; octave < 5; ++octave) {
        sum += ValueNoise(u * frequency, v * frequency, seed + std::uint32_t(octave)) * amplitude;
        amplitude *= 0.45f;
        frequency *= 2.1f;
      }
      // Lower ground towards the middle, where test scenes put their pads.
      const float bowl = std::clamp(glm::length(glm::vec2(u, v) - 0.5f) * 2.4f, 0.0f, 1.0f);
      h[size_t(z) * n + x] = std::clamp(0.03f + (sum - 0.2f) * bowl * bowl, 0.0f, 1.0f);
    }
  return h;
}

}  // namespace

void TerrainRenderer::OnWake() {
  std::string error;
  if (heightmap.empty()) {
    const int n = ((std::clamp(generatedResolution, 33, 1025) - 1) / 32) * 32 + 1;
    terrain_ = render::Terrain::Create(n, n, size, Hills(n, std::uint32_t(seed)), &error);
  } else {
    terrain_ = render::Terrain::FromHeightmap(GetEngine().ContentDir() / "terrain" / heightmap, size, &error);
  }
  if (!terrain_) {
    Log::Error("{}: TerrainRenderer.heightmap: {}", GetNode().Path(), error);
    return;
  }
  RenderAssets& assets = GetEngine().System<RenderSystem>().Assets();
  for (const std::string& name : treePrototypes) {
    render::TreePrototype p;
    p.mesh = assets.Mesh(name, &error);
    if (!p.mesh) {
      Log::Error("{}: TerrainRenderer.treePrototypes: {}", GetNode().Path(), error);
      continue;
    }
    const std::string stem = name.substr(0, name.rfind('.'));
    std::string ignored;
    p.lowMesh = assets.Mesh(stem + "_low.glb", &ignored);  // optional
    terrain_->treePrototypes.push_back(p);
  }
  // Scatter trees on gentle, grassy ground, the same way for a seed.
  const int prototypes = int(terrain_->treePrototypes.size());
  for (int i = 0, tries = 0; prototypes > 0 && i < scatterTrees && tries < scatterTrees * 8; ++tries) {
    const float u = Hash01(std::uint32_t(tries), 11, std::uint32_t(seed));
    const float v = Hash01(std::uint32_t(tries), 12, std::uint32_t(seed));
    const int sx = int(u * float(terrain_->ResolutionX() - 1)), sz = int(v * float(terrain_->ResolutionZ() - 1));
    const glm::vec4 w = terrain_->Splat()[size_t(sz) * terrain_->ResolutionX() + sx];
    if (w.y < 0.6f) continue;  // mostly grass only
    render::TreeInstance t;
    t.position = {u, terrain_->HeightAt(u * size.x, v * size.z) / std::max(size.y, 1e-6f), v};
    t.prototype = i % prototypes;
    t.widthScale = t.heightScale = 0.8f + 0.6f * Hash01(std::uint32_t(tries), 13, std::uint32_t(seed));
    t.rotation = 360 * Hash01(std::uint32_t(tries), 14, std::uint32_t(seed));
    terrain_->trees.push_back(t);
    ++i;
  }
  ApplySettings();
}

std::vector<render::TreeInstance>& TerrainRenderer::TreeInstances() {
  return terrain_ ? terrain_->trees : noTrees_;
}

float TerrainRenderer::SampleHeight(Vec3 world) const {
  if (!terrain_) return 0;
  const Vec3 corner = GetTransform().Position();
  return terrain_->HeightAt(world.x - corner.x, world.z - corner.z) + corner.y;
}

void TerrainRenderer::ApplySettings() {
  if (!terrain_) return;
  render::TerrainSettings& s = terrain_->settings;
  s.treeDistance = treeDistance;
  s.treeBillboardDistance = treeBillboardDistance;
  s.treeCrossFadeLength = treeCrossFadeLength;
  s.treeMaximumFullLODCount = treeMaximumFullLODCount;
  s.detailObjectDistance = detailObjectDistance;
  s.heightmapPixelError = heightmapPixelError;
  s.heightmapMaximumLOD = heightmapMaximumLOD;
  s.basemapDistance = basemapDistance;
  const Color layers[4] = {sandColor, grassColor, rockColor, snowColor};
  for (size_t i = 0; i < 4; ++i) terrain_->layers[i].colour = {layers[i].r, layers[i].g, layers[i].b};
}

TerrainRenderer* TerrainRenderer::Active(const Engine& engine) {
  TerrainRenderer* found = nullptr;
  engine.ForEachNode(
      [&](Node& node) {
        if (auto* t = node.Get<TerrainRenderer>(); t && t->IsActiveAndEnabled()) found = t;
        return found == nullptr;
      },
      false);
  return found;
}

}  // namespace sky
