// The game world's height field, made the same way on every machine: a flat valley floor at 0 m holding the
// level pads, the 15 m test hill the hill-top levels land on, and wooded hills rising to mountains around it.
// Used by skyhook-terrain (and its test) to write content/terrain.
#pragma once

#include <string>
#include <vector>

namespace sky::terrain {

struct HeightFieldSettings {
  int samples = 257;           // per side (32n+1, as the renderer wants)
  float spacing = 8;           // metres between samples
  float cornerX = -924, cornerZ = -724;  // world position of sample (0, 0)
  float heightRange = 200;     // metres that the renderer's 0..1 spans
  unsigned seed = 7;
};

// Heights in metres, row by row along +X, rows along +Z; every value in 0..heightRange.
std::vector<float> BuildHeights(const HeightFieldSettings& field);

// Height in metres of the world at (x, z) before sampling; exposed so tests can check the valley and the hill.
float WorldHeight(const HeightFieldSettings& field, float x, float z);

}  // namespace sky::terrain
