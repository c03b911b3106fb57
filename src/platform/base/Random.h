// Seeded random numbers with our own generator (PCG32) and distributions, so a run repeats exactly for a
// seed on every standard library. The engine holds a gameplay stream and a cosmetic one (particles, shakes),
// so cosmetic budgets never shift gameplay.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace sky {

class Random {
 public:
  explicit Random(uint64_t seed = 0x853c49e6748fea9bULL, uint64_t stream = 0xda3e39cb94b95bdbULL);
  void Seed(uint64_t seed, uint64_t stream = 0xda3e39cb94b95bdbULL);

  uint32_t NextU32();
  // Uniform in [0, 1).
  float Value();
  double ValueDouble();
  // Integers: min inclusive, max exclusive (returns min when max <= min).
  int Range(int min, int maxExclusive);
  // Floats: both ends inclusive in the limit.
  float Range(float min, float max);
  bool Chance(float probability);
  glm::vec2 InsideUnitCircle();
  glm::vec3 InsideUnitSphere();
  glm::vec3 OnUnitSphere();

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

}  // namespace sky
