/*
 * Each frame measures the node's height above the water and plays splashes on the surface while
 * that height is in range. `overWater_` tells the first such frame, which sets the fall delay,
 * from later ones, which follow `interval`. Leaving the water or being enabled again restarts the
 * delay.
 */
#include "objectives/SpraySplash.h"

#include <algorithm>
#include <cmath>

#include "objectives/WaterLookup.h"
#include "objectives/WaterSplash.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Node.h"
#include "platform/scene/Transform.h"

namespace sky {

void SpraySplash::OnEnabled() { overWater_ = false; }

void SpraySplash::OnFrame() {
  Engine& engine = GetEngine();
  const Vec3 at = GetTransform().Position();
  const std::optional<float> level = engine.System<WaterLookup>().LevelAt(at);
  const double now = engine.GetTime().GameTime();
  const float drop = level ? at.y - *level : 0.0f;
  const bool over = level && drop > 0.0f && drop <= maxDrop;
  if (!over) {
    overWater_ = false;
    return;
  }
  if (!overWater_) {
    // The first drops reach the water after falling from the nozzle.
    overWater_ = true;
    // Free-fall time, t = sqrt(2h/g): about 2 s from 19.6 m.
    nextSplash_ = now + std::clamp(std::sqrt(2.0f * drop / kStandardGravity), 0.1f, 5.0f);
  }
  if (now < nextSplash_) return;
  nextSplash_ = now + interval;
  ++splashes_;
  PlaySplashAt(engine, Vec3(at.x, *level, at.z), volume);
}

}  // namespace sky
