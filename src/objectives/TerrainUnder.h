// The terrain a point stands on: of the live terrains whose area (corner to corner + size, in x and z) holds
// the point, the smallest, so a level's own patch of ground wins over the world's ground around it.
#pragma once

#include "platform/scene/Math.h"

namespace sky {

class Engine;
class TerrainRenderer;

// Null when no live terrain with a size holds the point; `sizeless` tells whether one without a size was seen.
TerrainRenderer* TerrainUnder(Engine& engine, Vec3 point, bool* sizeless = nullptr);

}  // namespace sky
