/*
 * Finds a spawn spot by rejection sampling. FindSpawnPoint draws x and z over the terrain, lets
 * the map's brightness at that point accept or refuse the draw, and casts a ray down only for
 * accepted draws. SpawnMapIndex turns a coordinate into a pixel and Grey turns the pixel into a
 * weight; no state is kept between calls.
 */
#include "objectives/SpawnPlacement.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace sky {

float SpawnMapImage::Grey(int column, int row) const {
  if (Empty()) return 0.0f;
  column = std::clamp(column, 0, width - 1);
  row = std::clamp(row, 0, height - 1);
  const std::size_t i = (std::size_t(row) * width + column) * 3;
  return (0.299f * rgb[i] + 0.587f * rgb[i + 1] + 0.114f * rgb[i + 2]) / 255.0f;
}

int SpawnMapIndex(float coordinate, float extent, int pixels) {
  if (pixels <= 0 || !(extent > 0.0f)) return 0;
  // nearbyint rounds halves to the even neighbour under the default rounding mode.
  const double index = std::nearbyint(double(coordinate) * pixels / extent);
  // A coordinate at the far edge rounds one past the end: 100 m of 100 m on 64 pixels gives 64,
  // clamped to 63.
  return static_cast<int>(std::clamp(index, 0.0, double(pixels - 1)));
}

SpawnOutcome FindSpawnPoint(const SpawnArea& area, const SpawnMapImage* map, const SpawnSettings& settings,
                            const SpawnUniform& uniform, const SpawnRayCast& castDown) {
  SpawnOutcome out;
  if (!(area.size.x > 0.0f) || !(area.size.z > 0.0f)) {
    out.error = fmt::format("terrain size ({}, {}, {}) has no area to spawn on", area.size.x, area.size.y,
                            area.size.z);
    return out;
  }
  const bool weighted = map && !map->Empty();
  const int limit = std::max(1, settings.maxAttempts);
  for (out.attempts = 1; out.attempts <= limit; ++out.attempts) {
    const float x = uniform(0.0f, area.size.x);
    const float z = uniform(0.0f, area.size.z);
    if (weighted) {
      const float w = map->Grey(SpawnMapIndex(x, area.size.x, map->width), SpawnMapIndex(z, area.size.z, map->height));
      const float r = uniform(0.0f, 1.0f);
      // A weight of 0.25 keeps about one draw in four; a refused draw uses up an attempt but casts
      // no ray.
      if (!(w > 0.0f && w > r)) continue;
    }
    const glm::vec3 origin(area.position.x + x, area.position.y + area.size.y + settings.offset, area.position.z + z);
    const std::optional<SpawnRayHit> hit = castDown(origin);
    if (!hit) continue;
    if (settings.terrainOnly && !hit->isTerrain) continue;
    out.placed = true;
    out.position = {origin.x, hit->height + settings.aboveGround, origin.z};
    return out;
  }
  // The loop leaves the counter at limit + 1, so it is set back to the draws really made.
  out.attempts = limit;
  out.error = fmt::format("no spot accepted after {} tries (spawn map too dark or no terrain under the area?)",
                          limit);
  return out;
}

}  // namespace sky
