// Where the terrain spawner puts an object: a random spot on the terrain, weighted by a grey-scale spawn
// map, found by a ray cast straight down. Pure logic behind SpawnInArea.RandomPositionOnTerrain; the ray
// and the random draws come in as functions so tests can script them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace sky {

// A spawn map's pixels, 3 bytes (red, green, blue) each. Row 0 is the bottom row of the picture, laid
// over the terrain's −Z edge; column 0 over its −X edge.
struct SpawnMapImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  bool Empty() const { return width <= 0 || height <= 0 || rgb.size() < std::size_t(width) * height * 3; }
  // Luminance weight of a pixel, 0..1 (0.299 red + 0.587 green + 0.114 blue); indices clamped inside.
  float Grey(int column, int row) const;
};

struct SpawnArea {
  glm::vec3 position{0.0f};  // terrain corner (its minimum x and z; y is the base height)
  glm::vec3 size{0.0f};      // terrain extent: width (x), height range (y), length (z)
};

struct SpawnSettings {
  float offset = 10.0f;      // metres above the terrain's top where the ray starts
  float aboveGround = 1.0f;  // metres between the hit point and the placed object
  bool terrainOnly = true;   // accept only hits on the object named "Terrain"
  int maxAttempts = 1000;    // draws before giving up (a black map or a missing terrain would spin forever)
};

struct SpawnRayHit {
  float height = 0.0f;   // world y of the hit point
  bool isTerrain = false;  // the hit object is named "Terrain"
};

// Casts a ray straight down from a world point; nothing when it hits nothing.
using SpawnRayCast = std::function<std::optional<SpawnRayHit>(glm::vec3 origin)>;
// A uniform draw in [lo, hi] (both ends may come out).
using SpawnUniform = std::function<float(float lo, float hi)>;

struct SpawnOutcome {
  bool placed = false;
  glm::vec3 position{0.0f};
  int attempts = 0;    // draws used, including the successful one
  std::string error;   // why nothing was placed (empty when placed)
};

// Map pixel under a terrain-relative coordinate: x × width ÷ extent, rounded half to even, clamped inside.
int SpawnMapIndex(float coordinate, float extent, int pixels);

SpawnOutcome FindSpawnPoint(const SpawnArea& area, const SpawnMapImage* map, const SpawnSettings& settings,
                            const SpawnUniform& uniform, const SpawnRayCast& castDown);

}  // namespace sky
