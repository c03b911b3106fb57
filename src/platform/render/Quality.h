// Quality levels: how much the renderer may spend (resolution, shadows, distances, particles, triangles).
// Six levels, 0 "Very Low" to 5 "Ultra"; the app picks one at start, the quality adjusters may change it.
#pragma once

#include <string>

namespace sky::render {

struct QualitySettings {
  std::string name;
  float resolutionScale = 1;  // of the output size, 0.25..1; the picture is scaled up after the image effects
  int shadowMapSize = 0;      // texels per side; 0 = no shadows
  float shadowDistance = 0;   // metres from the camera that the shadow map covers
  float drawDistance = 1000;  // metres; meshes and terrain chunks beyond are not drawn
  float lodBias = 1;          // multiplies level-of-detail switch distances (higher keeps detail further)
  float terrainPixelError = 8;   // largest screen error in pixels a coarser terrain chunk may show
  int particleBudget = 500;      // live particles drawn per frame, shared by all systems
  int triangleBudget = 25000;    // what a frame of the outdoor benchmark scene may draw
  int bloomLevels = 16;          // most halving levels a bloom may use (each is two passes)
  int shadowTaps = 4;            // shadow-map comparisons per pixel: 1 (the nearest texel) or 4 (filtered, soft)
  bool pixelShading = true;      // false: the ground and the water are lit per corner, their pixels interpolate
};

inline constexpr int kQualityLevelCount = 6;

// `level` is clamped to 0..kQualityLevelCount-1.
const QualitySettings& QualityLevel(int level);

}  // namespace sky::render
