/*
 * Makes a terrain from component fields and fills it with trees. OnWake takes the heights from a
 * PNG or from Hills, loads the tree meshes, applies the painted weights, places the trees and last
 * copies the drawing settings. A terrain that cannot be made ends this early with a log line, and
 * the other methods here then cope with a null terrain_; later failures are logged and the rest
 * goes on. Each random draw hashes the try's number, a constant per purpose and the seed, so the
 * same inputs give the same trees.
 */
#include "platform/render/TerrainRenderer.h"

#include "platform/base/Log.h"
#include "platform/render/Image.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ValueNoise.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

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
        // Each octave has its own seed, so the layers do not repeat one another's shape. The five
        // amplitudes add up to about 0.98.
        sum += ValueNoise(u * frequency, v * frequency, seed + std::uint32_t(octave)) * amplitude;
        amplitude *= 0.45f;
        frequency *= 2.1f;
      }
      // Lower ground towards the middle, where test scenes put their pads.
      const float bowl = std::clamp(glm::length(glm::vec2(u, v) - 0.5f) * 2.4f, 0.0f, 1.0f);
      // The squared bowl flattens the middle to a height of 0.03 and lets the hills through in
      // full from about 0.42 of a side away from the centre.
      h[size_t(z) * n + x] = std::clamp(0.03f + (sum - 0.2f) * bowl * bowl, 0.0f, 1.0f);
    }
  return h;
}

}  // namespace

void TerrainRenderer::OnWake() {
  std::string error;
  if (heightmap.empty()) {
    // Rounds down to a resolution that Terrain::Create accepts: 100 becomes 3 x 32 + 1 = 97.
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
      // A prototype whose near mesh is missing is left out, so indices into the terrain's list can
      // differ from those into the names.
      continue;
    }
    // For "palm.glb" the stem is "palm", so the variants looked up are "palm_low.glb" and
    // "palm_distant.glb".
    const std::string stem = name.substr(0, name.rfind('.'));
    std::string ignored;
    p.lowMesh = assets.Mesh(stem + "_low.glb", &ignored);  // optional
    p.distantMesh = assets.Mesh(stem + "_distant.glb", &ignored);  // optional
    terrain_->treePrototypes.push_back(p);
  }
  // Has to precede ScatterTrees, which reads the weights to find grass. On failure the default
  // weights from height and slope remain.
  if (!splatmap.empty() && !LoadSplat(&error)) Log::Error("{}: TerrainRenderer.splatmap: {}", GetNode().Path(), error);
  if (treeSpawnMap.empty()) ScatterTrees();
  else if (!SpawnTrees(&error)) Log::Error("{}: TerrainRenderer.treeSpawnMap: {}", GetNode().Path(), error);
  ApplySettings();
}

bool TerrainRenderer::LoadSplat(std::string* error) {
  render::Image map;
  const auto path = GetEngine().ContentDir() / "terrain" / splatmap;
  if (!render::Image::LoadPng(path, map, error)) return false;
  const int n = terrain_->ResolutionX(), m = terrain_->ResolutionZ();
  if (map.Width() != n || map.Height() != m) {
    *error = fmt::format("{} is {}x{}, the height map {}x{}", path.string(), map.Width(), map.Height(), n, m);
    return false;
  }
  std::vector<glm::u8vec4> weights(size_t(n) * size_t(m));
  for (int z = 0; z < m; ++z)
    for (int x = 0; x < n; ++x) {
      // The map's top row is the far edge, as in the height map, so rows are read in reverse. Red,
      // green, blue and alpha weigh sand, grass, rock and snow.
      const std::uint8_t* p = map.Pixel(x, m - 1 - z);
      glm::vec4 w(p[0], p[1], p[2], p[3]);
      const float sum = w.x + w.y + w.z + w.w;
      // Dividing by the sum makes the strength of the paint irrelevant: 100, 100, 0, 0 and 200,
      // 200, 0, 0 both give half sand and half grass.
      weights[size_t(z) * n + x] = render::Terrain::SplatBytes(sum > 0 ? w / sum : glm::vec4(0, 1, 0, 0));  // nothing painted: grass
    }
  terrain_->SetSplat(std::move(weights));
  return true;
}

// Scatter trees on gentle, grassy ground, the same way for a seed.
void TerrainRenderer::ScatterTrees() {
  const int prototypes = int(terrain_->treePrototypes.size());
  // The cap on tries ends the loop where grass is scarce: for 100 trees it stops after 800 tries,
  // perhaps with fewer placed.
  for (int i = 0, tries = 0; prototypes > 0 && i < scatterTrees && tries < scatterTrees * 8; ++tries) {
    const float u = Hash01(std::uint32_t(tries), 11, std::uint32_t(seed));
    const float v = Hash01(std::uint32_t(tries), 12, std::uint32_t(seed));
    const int sx = int(u * float(terrain_->ResolutionX() - 1)), sz = int(v * float(terrain_->ResolutionZ() - 1));
    const glm::u8vec4 w = terrain_->Splat()[size_t(sz) * terrain_->ResolutionX() + sx];
    // Means a grass byte of at least 153 out of 255.
    if (float(w.y) < 0.6f * 255.0f) continue;  // mostly grass only
    render::TreeInstance t;
    // Tree positions are fractions of the terrain's size, so the height in metres is divided by
    // size.y. The lower bound avoids a division by zero on flat terrain.
    t.position = {u, terrain_->HeightAt(u * size.x, v * size.z) / std::max(size.y, 1e-6f), v};
    // Prototypes take turns by the count of trees placed, not of tries.
    t.prototype = i % prototypes;
    t.widthScale = t.heightScale = 0.8f + 0.6f * Hash01(std::uint32_t(tries), 13, std::uint32_t(seed));
    t.rotation = 360 * Hash01(std::uint32_t(tries), 14, std::uint32_t(seed));
    terrain_->trees.push_back(t);
    ++i;
  }
}

// Trees by the spawn map, the way the terrain spawner weighs its draws: a uniform spot, kept when the grey of its
// pixel beats a uniform draw (so black never gets a tree); then a species whose height band holds the ground.
bool TerrainRenderer::SpawnTrees(std::string* error) {
  render::Image map;
  const auto path = GetEngine().ContentDir() / "terrain" / treeSpawnMap;
  if (!render::Image::LoadPng(path, map, error)) return false;
  const int prototypes = int(terrain_->treePrototypes.size());
  // Compared with the names listed, not with the meshes that loaded, so a missing mesh does not
  // trigger this error.
  if (!treeHeightBands.empty() && int(treeHeightBands.size()) != int(treePrototypes.size())) {
    *error = fmt::format("treeHeightBands has {} bands for {} tree prototypes", treeHeightBands.size(),
                         treePrototypes.size());
    return false;
  }
  const float baseY = GetTransform().Position().y;
  std::vector<int> fits;
  // Allows 40 tries per tree, as dark pixels and height bands turn many spots down. It may still
  // end with fewer trees than asked for.
  for (int i = 0, tries = 0; prototypes > 0 && i < scatterTrees && tries < scatterTrees * 40; ++tries) {
    const auto t32 = std::uint32_t(tries), s32 = std::uint32_t(seed);
    const float u = Hash01(t32, 21, s32), v = Hash01(t32, 22, s32);
    const int px = std::clamp(int(std::lround(u * float(map.Width() - 1))), 0, map.Width() - 1);
    // v grows towards the far edge, which is the image's top row, hence 1 - v.
    const int py = std::clamp(int(std::lround((1 - v) * float(map.Height() - 1))), 0, map.Height() - 1);
    const std::uint8_t* p = map.Pixel(px, py);
    const float grey = (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.0f;
    if (!(grey > 0 && grey > Hash01(t32, 23, s32))) continue;
    const float ground = terrain_->HeightAt(u * size.x, v * size.z);
    fits.clear();
    for (int k = 0; k < prototypes; ++k) {
      // Bands are per listed prototype; a prototype that failed to load was dropped, so match by order only
      // when all loaded.
      if (treeHeightBands.empty() || prototypes != int(treeHeightBands.size())) {
        fits.push_back(k);
        continue;
      }
      const Vec2 band = treeHeightBands[size_t(k)];
      // Bands are world heights, so the node's own height is added to the terrain's. Both ends are
      // inclusive.
      if (ground + baseY >= band.x && ground + baseY <= band.y) fits.push_back(k);
    }
    if (fits.empty()) continue;
    render::TreeInstance t;
    t.position = {u, ground / std::max(size.y, 1e-6f), v};
    // Scales the draw to an index: 0.7 with three fitting species gives 2. The remainder keeps a
    // draw of exactly 1 in range.
    t.prototype = fits[size_t(Hash01(t32, 24, s32) * float(fits.size())) % fits.size()];
    t.widthScale = 1.1f + 0.6f * Hash01(t32, 25, s32);
    // Height follows width, at 0.9 to 1.15 times it, so big trees stay in proportion while their
    // shapes vary.
    t.heightScale = t.widthScale * (0.9f + 0.25f * Hash01(t32, 26, s32));
    t.rotation = 360 * Hash01(t32, 27, s32);
    const float shade = 0.85f + 0.3f * Hash01(t32, 28, s32);
    // The same factor on all three channels varies the brightness without shifting the hue.
    t.colour = {shade, shade, shade, 1};
    terrain_->trees.push_back(t);
    ++i;
  }
  return true;
}

// Without a terrain the component's own noTrees_ list is returned, so callers always get a valid
// reference, but trees put there are not part of a terrain.
std::vector<render::TreeInstance>& TerrainRenderer::TreeInstances() {
  return terrain_ ? terrain_->trees : noTrees_;
}

float TerrainRenderer::SampleHeight(Vec3 world) const {
  if (!terrain_) return 0;
  // The node's position is the terrain's corner, not its centre. Just the position is taken into
  // account, not the node's rotation or scale.
  const Vec3 corner = GetTransform().Position();
  return terrain_->HeightAt(world.x - corner.x, world.z - corner.z) + corner.y;
}

// Copies the fields one way, into the terrain, so a field changed after OnWake has no effect on it
// until this runs again.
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
  // Sets just the colours; each layer's detailStrength keeps the value given in Terrain::Create.
  for (size_t i = 0; i < 4; ++i) terrain_->layers[i].colour = {layers[i].r, layers[i].g, layers[i].b};
}

// Gives null when the walk meets no active, enabled terrain. The callback's result turns false as
// soon as one is held.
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
