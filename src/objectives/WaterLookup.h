// Where the world's water lies: under the height of a live WaterSurface (the sea; the lake and the river sit at
// sea level too), wherever the ground is lower than that surface. The ground is the smallest live terrain whose
// area holds the point (as TerrainUnder picks it); with none there, the water is open. The surfaces and terrains
// are looked up again at most once a second of game time, so asking every frame stays cheap.
#pragma once

#include <optional>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

namespace sky {

class Engine;
class TerrainRenderer;
class WaterSurface;

class WaterLookup {
 public:
  // The height of the water's surface over `point`'s x and z, or nothing over dry land or without water.
  std::optional<float> LevelAt(Engine& engine, Vec3 point);

 private:
  void Refresh(Engine& engine);
  std::vector<Ref<WaterSurface>> surfaces_;
  std::vector<Ref<TerrainRenderer>> terrains_;
  double refreshedAt_ = -1e9;
};

}  // namespace sky
