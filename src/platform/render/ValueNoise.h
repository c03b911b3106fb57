// Deterministic hash and smooth value noise for generated ground and tree placement: the terrain renderer and the
// renderer's test scenes draw from the same functions, so pictures repeat on every machine.
#pragma once

#include <cmath>
#include <cstdint>

namespace sky::render {

// A value in 0..1 for the integer cell (a, b) under a seed.
inline float Hash01(std::uint32_t a, std::uint32_t b, std::uint32_t seed) {
  std::uint32_t h = a * 374761393u + b * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF);
}

// Smoothstep-blended value noise in 0..1, one cell per unit.
inline float ValueNoise(float x, float z, std::uint32_t seed) {
  const float fx = std::floor(x), fz = std::floor(z);
  const auto ix = std::uint32_t(int(fx) + 100000), iz = std::uint32_t(int(fz) + 100000);
  float u = x - fx, v = z - fz;
  u = u * u * (3 - 2 * u), v = v * v * (3 - 2 * v);
  const float a = Hash01(ix, iz, seed), b = Hash01(ix + 1, iz, seed), c = Hash01(ix, iz + 1, seed),
              d = Hash01(ix + 1, iz + 1, seed);
  const float top = a + (b - a) * u, bottom = c + (d - c) * u;
  return top + (bottom - top) * v;
}

}  // namespace sky::render
