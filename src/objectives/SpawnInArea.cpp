/*
 * Puts an object at a random spot on a terrain, steered by an optional picture map. The map is
 * read on wake so that it is ready when the first activation places the object. The search itself
 * is FindSpawnPoint, which gets its random numbers and downward rays through the two callbacks
 * passed in; the object is moved only if the search reports success.
 */
#include "objectives/SpawnInArea.h"

#include "objectives/TerrainUnder.h"

#include <stb_image.h>

#include "platform/base/Log.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/TerrainRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Transform.h"

namespace sky {
namespace {

constexpr std::uint32_t kIgnoreRaycastLayer = 2;
constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
constexpr float kUnlimitedRay = 1.0e7f;

}  // namespace

SpawnMapImage LoadSpawnMap(const std::string& path, std::string& error) {
  SpawnMapImage map;
  int w = 0, h = 0, channels = 0;
  // Asking for 3 channels makes stb_image convert grey or alpha pictures to RGB, so the size w * h
  // * 3 holds whatever the file has.
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 3);
  if (!pixels) {
    error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable picture";
    return map;
  }
  map.width = w;
  map.height = h;
  map.rgb.resize(std::size_t(w) * h * 3);
  // Flips the picture: stb_image gives the top row first, the map keeps the bottom row first. With
  // h = 4, row 0 is copied from source row 3.
  for (int row = 0; row < h; ++row) {
    const unsigned char* src = pixels + std::size_t(h - 1 - row) * w * 3;
    std::copy(src, src + std::size_t(w) * 3, map.rgb.begin() + std::ptrdiff_t(std::size_t(row) * w * 3));
  }
  stbi_image_free(pixels);
  return map;
}

void SpawnInArea::OnWake() {
  if (SpawnMap.empty()) return;
  std::string error;
  map_ = LoadSpawnMap((GetEngine().ContentDir() / SpawnMap).string(), error);
  if (map_.Empty()) Log::Error("{}: SpawnMap '{}' could not be read ({}); placing without it", GetNode().Path(), SpawnMap, error);
}

void SpawnInArea::OnFirstActivated() {
  if (placeOnStart) PlaceObject();
}

void SpawnInArea::PlaceObject() {
  if (Node* obj = objectToPlace.Get()) {
    RandomPositionOnTerrain(*obj);
  } else {
    Log::Warn("{}: no object to place", GetNode().Path());
  }
}

bool SpawnInArea::RandomPositionOnTerrain(Node& obj) {
  Engine& engine = GetEngine();
  // The level's own area when one is named, else the terrain the spawner stands on.
  TerrainRenderer* terrain = area.Get() ? area.Get() : TerrainUnder(engine, GetTransform().Position());
  if (!terrain) {
    Log::Error("{}: no active terrain to place {} on", GetNode().Path(), obj.Path());
    return false;
  }
  // From here on `area` is this local, hiding the field of the same name used above.
  const SpawnArea area{terrain->GetTransform().Position(), terrain->size};
  SpawnSettings settings;
  settings.offset = Offset;
  settings.aboveGround = AboveGround;
  settings.terrainOnly = TerrainOnly;
  settings.maxAttempts = maxAttempts;
  Random& random = engine.Gameplay();
  PhysicsSystem& physics = engine.System<PhysicsSystem>();
  Scene& scene = GetNode().GetScene();
  const SpawnOutcome out = FindSpawnPoint(
      area, map_.Empty() ? nullptr : &map_, settings, [&](float lo, float hi) { return random.Range(lo, hi); },
      [&](glm::vec3 origin) -> std::optional<SpawnRayHit> {
        auto hit = physics.Raycast(scene, origin, {0.0f, -1.0f, 0.0f}, kUnlimitedRay, kDefaultRaycastLayers);
        if (!hit) return std::nullopt;
        // A hit counts as terrain by node name alone, so renaming that node changes the answer.
        return SpawnRayHit{hit->point.y, hit->node && hit->node->Name() == "Terrain"};
      });
  if (!out.placed) {
    // Zero attempts means the search gave up before its first try, logged as an error; failing
    // after some tries is only a warning.
    if (out.attempts == 0) {
      Log::Error("{}: {} on terrain {}; {} not placed", GetNode().Path(), out.error, terrain->GetNode().Path(), obj.Path());
    } else {
      Log::Warn("{}: {}; {} not placed", GetNode().Path(), out.error, obj.Path());
    }
    return false;
  }
  obj.GetTransform().SetPosition(out.position);
  return true;
}

}  // namespace sky
