// The game world's island, made the same way on every machine: sea around it (sea level y = 0), beaches, a
// flat plain at 10 m holding the level pads (with the 15 m test hill the hill-top level lands on), a town with a
// harbour on a bay, an airfield, farms, a lake feeding a river, rolling wooded hills and mountains in the north
// and west with a pass through them. Everywhere the levels fly the ground stays at most 60 m high; only peaks
// rise above. Used by skyhook-terrain (and its tests) to write content/terrain and the world's places.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace sky::terrain {

struct HeightFieldSettings {
  int samples = 513;                       // per side (32n+1, as the renderer wants)
  float spacing = 8;                       // metres between samples
  float cornerX = -1848, cornerZ = -1548;  // world position of sample (0, 0)
  float baseHeight = -30;                  // world height of a stored 0 (the terrain node's y): the sea floor
  float heightRange = 430;                 // metres that the renderer's 0..1 spans, above baseHeight
  unsigned seed = 7;
};

// Heights in metres above baseHeight, row by row along +X, rows along +Z; every value in 0..heightRange.
std::vector<float> BuildHeights(const HeightFieldSettings& field);

// World height (y) of the ground at (x, z) before sampling.
float WorldHeight(const HeightFieldSettings& field, float x, float z);

// What covers the ground at a sample, as the terrain's four blended layers, and how likely a tree grows there
// (0: never, as on roads, pads, in towns, fields and water; 1: dense forest).
struct Ground {
  glm::vec4 layers{0, 1, 0, 0};  // sand, grass, rock, snow; sums to 1
  float treeWeight = 0;
};
Ground GroundAt(const HeightFieldSettings& field, float x, float z, float height, float slope);

// The level plain's height: where today's level set-ups stand (their pads and starts sit this much higher than
// on the flat test ground they were laid out on).
inline constexpr float kPlainHeight = 10;

// A path through the world (road, river, power line) as world x, z points; roads carry a target height per point.
struct Path {
  std::string name;
  std::vector<glm::vec2> points;
  std::vector<float> heights;  // roads: the flattened ground's height at each point
  float width = 8;
};
const std::vector<Path>& Roads();
const Path& River();

// Places the levels use, kept free of trees and buildings: the level pads and starts (x, z, radius).
const std::vector<glm::vec3>& KeepClear();

// Rectangles (min x, min z, max x, max z) of the built-up places.
struct Area {
  const char* name;
  glm::vec4 rect;
  float height;
};
const std::vector<Area>& Areas();
const Area& AreaNamed(const char* name);

// Distance from (x, z) to the polyline.
float DistanceToPath(const Path& path, glm::vec2 p, float* along = nullptr);

}  // namespace sky::terrain
