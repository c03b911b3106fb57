#include "effects/TerrainQualitySettings.h"

#include <array>

#include "platform/base/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TerrainRenderer.h"
#include "platform/engine/Engine.h"

namespace sky {
namespace {

// tree distance, billboard distance, cross-fade length, full-detail trees, detail distance, pixel error,
// maximum LOD, base map distance; one row per quality level.
constexpr std::array<render::TerrainSettings, 6> kLevels{{
    {250, 30, 5, 5, 30, 20, 1, 100},
    {500, 50, 10, 10, 40, 10, 1, 250},
    {650, 75, 25, 20, 60, 8, 0, 500},
    {800, 100, 40, 30, 75, 5, 0, 800},
    {1000, 150, 50, 50, 100, 5, 0, 1000},
    {2000, 250, 50, 100, 200, 5, 0, 1000},
}};

}  // namespace

std::optional<render::TerrainSettings> TerrainQualitySettings::ForLevel(int level) {
  if (level < 0 || level >= static_cast<int>(kLevels.size())) return std::nullopt;
  return kLevels[static_cast<size_t>(level)];
}

void TerrainQualitySettings::OnFirstActivated() {
  Log::Info("updating terrain quality");
  const std::optional<render::TerrainSettings> s = ForLevel(GetEngine().System<RenderSystem>().QualityLevel());
  TerrainRenderer* terrain = TerrainRenderer::Active(GetEngine());
  if (!s || !terrain) return;  // a scene without terrain keeps drawing as it is
  terrain->treeDistance = s->treeDistance;
  terrain->treeBillboardDistance = s->treeBillboardDistance;
  terrain->treeCrossFadeLength = s->treeCrossFadeLength;
  terrain->treeMaximumFullLODCount = s->treeMaximumFullLODCount;
  terrain->detailObjectDistance = s->detailObjectDistance;
  terrain->heightmapPixelError = s->heightmapPixelError;
  terrain->heightmapMaximumLOD = s->heightmapMaximumLOD;
  terrain->basemapDistance = s->basemapDistance;
}

}  // namespace sky
