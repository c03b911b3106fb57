// Where the world's water lies: under the height of a live WaterSurface (the sea; the lake and the river sit at
// sea level too), wherever the ground is lower than that surface. The ground is the smallest live terrain whose
// area holds the point (as TerrainUnder picks it); with none there, the water is open. The surfaces and terrains
// are looked up again at most once a second of game time (a walk of the scenes), shared by everything that asks:
// one per engine, Engine::System<WaterLookup>().
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

namespace sky {

class Engine;
class TerrainRenderer;
class WaterSurface;

class WaterLookup final : public EngineSystem {
 public:
  explicit WaterLookup(Engine& engine) : engine_(engine) {}

  // The height of the water's surface over `point`'s x and z, or nothing over dry land or without water.
  std::optional<float> LevelAt(Vec3 point);

  void OnSceneUnloading(Scene&) override { refreshedAt_ = -1e9; }  // look again once the scene has gone

 private:
  void Refresh();
  Engine& engine_;
  std::vector<Ref<WaterSurface>> surfaces_;
  std::vector<Ref<TerrainRenderer>> terrains_;
  double refreshedAt_ = -1e9;
};

}  // namespace sky
