#include "objectives/WaterDitch.h"

#include <optional>

#include "heli/HeliMainEngine.h"
#include "objectives/WaterLookup.h"
#include "objectives/WaterSplash.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/Transform.h"

namespace sky {

void WaterDitch::OnLateFrame() {
  HeliMainEngine* heli = GetNode().Get<HeliMainEngine>();
  if (!heli || heli->hasCrashed || !heli->Valid()) return;
  Engine& engine = GetEngine();
  const Vec3 at = GetTransform().Position() - Vec3(0.0f, depth, 0.0f);
  const std::optional<float> level = engine.System<WaterLookup>().LevelAt(at);
  if (!level || at.y >= *level) return;
  // Standing on something solid that the water surrounds (a deck, a pad on a pier) is not being in the water:
  // the helicopter's own height ray finds that floor above the surface.
  if (GetTransform().Position().y - heli->distanceToGround >= *level) return;
  const WaterSplash* splash = GetNode().Get<WaterSplash>();
  const bool heard = splash && engine.GetTime().GameTime() - splash->LastSplashAt() < splash->minInterval;
  if (!heard) PlaySplashAt(engine, Vec3(at.x, *level, at.z), volume);
  heli->Ditch();
}

}  // namespace sky
