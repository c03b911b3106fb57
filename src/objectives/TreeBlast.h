// Which terrain trees a blast takes: every tree strictly closer than the range to the blast centre.
// Pure logic behind TreeExplosion.Explode; the component spawns the dead trees and writes back the rest.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace sky {

struct TreeBlastResult {
  std::vector<std::size_t> kept;     // indices of the trees that stay, in stored order
  std::vector<glm::vec3> blown;      // world positions of the trees that go, in stored order
};

// Trees store positions normalised to 0..1 over the terrain's size; world = normalised × size + origin.
glm::vec3 TreeWorldPosition(glm::vec3 normalised, glm::vec3 terrainPosition, glm::vec3 terrainSize);

TreeBlastResult SelectBlastedTrees(std::span<const glm::vec3> normalisedPositions, glm::vec3 terrainPosition,
                                   glm::vec3 terrainSize, glm::vec3 centre, float range);

}  // namespace sky
