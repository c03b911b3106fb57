#include "HeightField.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sky::terrain {
namespace {

// Only integer hashing, +, *, / and sqrt below, so the output is byte-identical everywhere.
float Hash01(std::int32_t x, std::int32_t z, unsigned seed) {
  std::uint32_t h = std::uint32_t(x) * 0x8da6b343u ^ std::uint32_t(z) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return float(h & 0xffffffu) / float(0xffffff);
}

float Smooth(float t) { return t * t * (3 - 2 * t); }

float SmoothStep(float a, float b, float v) { return Smooth(std::clamp((v - a) / (b - a), 0.0f, 1.0f)); }

float ValueNoise(float x, float z, unsigned seed) {
  const float fx = std::floor(x), fz = std::floor(z);
  const auto ix = std::int32_t(fx), iz = std::int32_t(fz);
  const float u = Smooth(x - fx), v = Smooth(z - fz);
  const float a = Hash01(ix, iz, seed), b = Hash01(ix + 1, iz, seed);
  const float c = Hash01(ix, iz + 1, seed), d = Hash01(ix + 1, iz + 1, seed);
  return (a + (b - a) * u) * (1 - v) + (c + (d - c) * u) * v;
}

// 0..1, large features first.
float Fbm(float x, float z, unsigned seed) {
  float sum = 0, amplitude = 0.5f, norm = 0, frequency = 1;
  for (int octave = 0; octave < 5; ++octave) {
    sum += amplitude * ValueNoise(x * frequency, z * frequency, seed + unsigned(octave) * 101u);
    norm += amplitude;
    amplitude *= 0.5f;
    frequency *= 2.03f;
  }
  return sum / norm;
}

// The valley: an ellipse around the levels' area (x -280..480, z -260..860), flat inside.
constexpr float kValleyX = 100, kValleyZ = 300, kValleyRadiusX = 380, kValleyRadiusZ = 560;
// The test hill: 15 m high at (0, 150), (1 - (r/120)^2)^2 falloff, as the flight tests' hill.
constexpr float kHillX = 0, kHillZ = 150, kHillRadius = 120, kHillHeight = 15;

}  // namespace

float WorldHeight(const HeightFieldSettings& field, float x, float z) {
  const float ex = (x - kValleyX) / kValleyRadiusX, ez = (z - kValleyZ) / kValleyRadiusZ;
  const float valley = std::sqrt(ex * ex + ez * ez);  // 1 at the valley's rim
  const float rise = SmoothStep(1.0f, 1.9f, valley);
  const float hills = Fbm(x / 260.0f, z / 260.0f, field.seed);
  // Hills near the rim, mountains further out.
  const float mountains = rise * (20 + 150 * rise * hills + 25 * hills);
  float hill = 0;
  const float hx = x - kHillX, hz = z - kHillZ;
  const float r2 = (hx * hx + hz * hz) / (kHillRadius * kHillRadius);
  if (r2 < 1) hill = kHillHeight * (1 - r2) * (1 - r2);
  return std::clamp(std::max(hill, mountains), 0.0f, field.heightRange);
}

std::vector<float> BuildHeights(const HeightFieldSettings& field) {
  std::vector<float> heights(size_t(field.samples) * size_t(field.samples));
  for (int row = 0; row < field.samples; ++row)
    for (int column = 0; column < field.samples; ++column)
      heights[size_t(row) * size_t(field.samples) + size_t(column)] =
          WorldHeight(field, field.cornerX + float(column) * field.spacing, field.cornerZ + float(row) * field.spacing);
  return heights;
}

}  // namespace sky::terrain
