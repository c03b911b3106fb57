// The places on the island, laid out from the same plan as its ground: the town's streets and buildings, the
// hospital, the harbour with its boats, the airfield, the farms, the bridge, the power line, rocks and clouds.
// skyhook-terrain writes them as the template templates/world/Places.json (the world template includes it) and
// the road surface as models/roads.glb; everything stands on the stored (quantised) ground.
#pragma once

#include "HeightField.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sky::terrain {

// World heights of the stored samples, interpolated on the same triangles the renderer and collider use.
class GroundSampler {
 public:
  GroundSampler(const HeightFieldSettings& field, const std::vector<float>& storedHeights);
  float HeightAt(float x, float z) const;
  // The lowest ground under a footprint of half-size (hx, hz) turned by yaw degrees: where a building's base goes.
  float LowestUnder(float x, float z, float hx, float hz, float yaw) const;

 private:
  HeightFieldSettings field_;
  const std::vector<float>& heights_;
};

bool WritePlaces(const std::filesystem::path& contentFolder, const GroundSampler& ground, std::string* error);

}  // namespace sky::terrain
