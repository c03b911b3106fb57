/*
 * Wobbles a node by layered one-dimensional gradient noise. OnWake records the rest pose, and
 * OnFrame rebuilds the local pose from it instead of adding to the current one, so offsets do not
 * pile up and other changes to the local position or rotation are overwritten.
 */
#include "platform/anim/NoiseMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/scene/EulerAngles.h"
#include "platform/scene/Transform.h"

namespace sky {

namespace {

uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// A gradient in -1..1 for lattice point i of a channel.
float Gradient(int64_t i, uint32_t channel) {
  uint32_t h = Hash(static_cast<uint32_t>(i) * 0x9e3779b9U ^ Hash(channel));
  // Maps the hash from 0..2^32 to 0..2, then shifts it: 0x40000000 gives 0.5 - 1 = -0.5.
  return static_cast<float>(h) / 2147483648.0f - 1.0f;
}

}  // namespace

float NoiseMotion::Noise(float t, uint32_t channel) {
  float fl = std::floor(t);
  auto i = static_cast<int64_t>(fl);
  float f = t - fl;
  float a = Gradient(i, channel) * f;
  float b = Gradient(i + 1, channel) * (f - 1.0f);
  // This fade has zero first and second derivatives at 0 and 1, so neighbouring cells join
  // smoothly.
  float s = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
  // Gradient noise peaks near 0.5; scale so the result spans about -1..1.
  return std::clamp(2.0f * (a + (b - a) * s), -1.0f, 1.0f);
}

void NoiseMotion::OnWake() {
  basePosition_ = GetTransform().LocalPosition();
  baseRotation_ = GetTransform().LocalRotation();
}

void NoiseMotion::OnFrame() {
  float dt = GetEngine().GetTime().DeltaTime();
  // Summing the phase lets a frequency change at run time without a jump in the motion.
  positionTime_ += dt * std::max(0.0f, positionFrequency);
  rotationTime_ += dt * std::max(0.0f, rotationFrequency);
  int layers = std::clamp(octaves, 1, 8);
  auto fractal = [&](double time, uint32_t channel) {
    float sum = 0, amplitude = 1, norm = 0, scale = 1;
    for (int o = 0; o < layers; ++o) {
      sum += amplitude * Noise(static_cast<float>(time * scale), channel * 16u + static_cast<uint32_t>(o));
      norm += amplitude;
      amplitude *= 0.5f;
      scale *= 2.0f;
    }
    // Two layers weigh 1 and 0.5, so their sum is divided by 1.5 to stay in -1..1.
    return sum / norm;
  };
  // Eight channels per seed and sixteen slots per channel keep axes and octaves apart: seed 1,
  // axis 2, octave 1 gives (8 + 2) * 16 + 1 = 161.
  uint32_t base = static_cast<uint32_t>(seed) * 8u;
  Vec3 p{fractal(positionTime_, base + 0), fractal(positionTime_, base + 1), fractal(positionTime_, base + 2)};
  Vec3 r{fractal(rotationTime_, base + 3), fractal(rotationTime_, base + 4), fractal(rotationTime_, base + 5)};
  GetTransform().SetLocalPosition(basePosition_ + p * positionAmplitude);
  GetTransform().SetLocalRotation(baseRotation_ * QuatFromEuler(r * rotationAmplitude));
}

}  // namespace sky
