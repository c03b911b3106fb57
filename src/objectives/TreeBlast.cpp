/*
 * Converts stored tree positions to world space and splits them by distance to the blast centre,
 * keeping indices for survivors and world positions for the rest.
 */
#include "objectives/TreeBlast.h"

namespace sky {

glm::vec3 TreeWorldPosition(glm::vec3 normalised, glm::vec3 terrainPosition, glm::vec3 terrainSize) {
  // Works per axis: 0.5 on a size of 200 with the corner at 100 gives 200.
  return normalised * terrainSize + terrainPosition;
}

TreeBlastResult SelectBlastedTrees(std::span<const glm::vec3> normalisedPositions, glm::vec3 terrainPosition,
                                   glm::vec3 terrainSize, glm::vec3 centre, float range) {
  TreeBlastResult out;
  for (std::size_t i = 0; i < normalisedPositions.size(); ++i) {
    const glm::vec3 world = TreeWorldPosition(normalisedPositions[i], terrainPosition, terrainSize);
    if (glm::distance(world, centre) < range) {
      out.blown.push_back(world);
    } else {
      out.kept.push_back(i);
    }
  }
  return out;
}

}  // namespace sky
