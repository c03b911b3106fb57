/*
 * Implements PCG32 and builds every distribution on NextU32, so all draws advance one shared
 * state. The rejection loops use a varying number of draws, so adding or reordering calls changes
 * what later calls return.
 */
#include "platform/base/Random.h"

#include <cmath>

namespace sky {

Random::Random(uint64_t seed, uint64_t stream) { Seed(seed, stream); }

void Random::Seed(uint64_t seed, uint64_t stream) {
  state_ = 0;
  // The increment must be odd for the generator to reach its full period.
  inc_ = (stream << 1u) | 1u;
  NextU32();
  state_ += seed;
  NextU32();
}

uint32_t Random::NextU32() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  // The mask keeps the shift below 32 when `rot` is 0.
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

// 24 bits fit a float exactly, so the largest result is 16777215/16777216 and never rounds up to
// 1.
float Random::Value() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }

double Random::ValueDouble() {
  uint64_t hi = NextU32() >> 5, lo = NextU32() >> 6;  // 53 bits
  return static_cast<double>(hi * 67108864ULL + lo) * (1.0 / 9007199254740992.0);
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
  // Rejection keeps the distribution exactly uniform.
  uint32_t threshold = (-span) % span;
  // For a span of 6 the threshold is 4: draws 0 to 3 are repeated, leaving a count divisible by 6.
  for (;;) {
    uint32_t r = NextU32();
    if (r >= threshold) return static_cast<int>(static_cast<int64_t>(min) + r % span);
  }
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

bool Random::Chance(float probability) { return Value() < probability; }

glm::vec2 Random::InsideUnitCircle() {
  for (;;) {
    glm::vec2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
    if (p.x * p.x + p.y * p.y <= 1.f) return p;
  }
}

glm::vec3 Random::InsideUnitSphere() {
  for (;;) {
    glm::vec3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.f) return p;
  }
}

glm::vec3 Random::OnUnitSphere() {
  for (;;) {
    glm::vec3 p = InsideUnitSphere();
    float len2 = p.x * p.x + p.y * p.y + p.z * p.z;
    // Points near the centre are redrawn to avoid dividing by almost zero.
    if (len2 > 1e-6f) return p / std::sqrt(len2);
  }
}

}  // namespace sky
