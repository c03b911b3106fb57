// The island's models (buildings, boats, airfield, farm, bridge, power line, rocks, clouds, oak, birch and palm
// trees), written by skyhook-meshes beside the game's other models.
#pragma once

#include "Models.h"

namespace sky::meshes {

std::vector<NamedModel> BuildWorldModels();

}  // namespace sky::meshes
