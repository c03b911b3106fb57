// The terrain spawner: places an object at a random spot on its terrain (the level's own area, or the one it
// stands on), resting a set height above the ground, optionally weighted by a grey-scale spawn map laid over the
// terrain (black never, white always). Called by the level that holds it when it starts (placeOnStart) or from
// the scene; gives up with a warning after a bounded number of tries.
#pragma once

#include <string>

#include "objectives/SpawnPlacement.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/render/TerrainRenderer.h"

namespace sky {

class SpawnInArea : public Component {
 public:
  std::string SpawnMap;       // = none; PNG under content/ (bottom row over the terrain's −Z edge)
  float Offset = 10.0f;       // = 10 metres above the terrain's top where the placement ray starts
  float AboveGround = 1.0f;   // = 1 metre between the ground and the placed object
  bool TerrainOnly = true;    // = true; accept only hits on the object named "Terrain"
  int maxAttempts = 1000;     // = 1000 draws before giving up
  Ref<Node> objectToPlace;    // = none; what the bindable operation places
  Ref<TerrainRenderer> area;  // = none: the terrain under the spawner; else this one (the level's own)
  bool placeOnStart = false;  // = false; place objectToPlace when the level holding the spawner starts

  static void Reflect(auto& r) {
    r.Field("SpawnMap", &SpawnInArea::SpawnMap);
    r.Field("Offset", &SpawnInArea::Offset);
    r.Field("AboveGround", &SpawnInArea::AboveGround);
    r.Field("TerrainOnly", &SpawnInArea::TerrainOnly);
    r.Field("maxAttempts", &SpawnInArea::maxAttempts).Min(1);
    r.Field("objectToPlace", &SpawnInArea::objectToPlace);
    r.Field("area", &SpawnInArea::area);
    r.Field("placeOnStart", &SpawnInArea::placeOnStart);
    r.Op("RandomPositionOnTerrain", &SpawnInArea::PlaceObject);
  }

  void OnWake();
  void OnFirstActivated();
  // Places `obj`; its rotation is kept. Returns false (and logs) when no spot was found.
  bool RandomPositionOnTerrain(Node& obj);
  void PlaceObject();

  const SpawnMapImage& Map() const { return map_; }

 private:
  SpawnMapImage map_;
};

// Reads a PNG into a spawn map (rows flipped so row 0 is the bottom of the picture). Empty on failure,
// with the reason in `error`.
SpawnMapImage LoadSpawnMap(const std::string& path, std::string& error);

}  // namespace sky
