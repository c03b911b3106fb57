/*
 * Moves a set of particles through time and adds new ones from an emitter pose. Step ages and
 * moves the live particles, removes the expired, refreshes size and colour, then emits what the
 * rate has built up; Emit adds a burst through the same Spawn. Randomness comes from the object's
 * own state, so the order and number of calls decide the values that later particles get.
 */
#include "platform/render/ParticleSimulation.h"

#include <algorithm>
#include <cmath>

namespace sky::render {

// The multiplier is odd, so different seeds give different starting states.
ParticleSimulation::ParticleSimulation(ParticleSettings s, std::uint64_t seed)
    : settings(std::move(s)), state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

// Each look sets just the fields that differ from the ParticleSettings defaults; a value outside
// the enum returns those defaults.
ParticleSettings ParticleSimulation::Preset(ParticlePreset preset) {
  ParticleSettings s;
  switch (preset) {
    case ParticlePreset::Smoke:
      // The cap leaves headroom over the steady count: 12 a second living 3.25 s on average is
      // about 39 live particles, well below 120.
      s.emissionRate = 12, s.maxParticles = 120, s.lifetimeMin = 2.5f, s.lifetimeMax = 4;
      s.velocity = {0, 1.6f, 0}, s.velocitySpread = 0.5f, s.shapeRadius = 0.5f, s.drag = 0.3f;
      s.gravity = {0.3f, 0.2f, 0};
      s.sizeStart = 1.0f, s.sizeEnd = 4.5f;
      s.colourStart = {0.35f, 0.35f, 0.36f, 0.7f}, s.colourMiddle = {0.55f, 0.55f, 0.56f, 0.45f};
      s.colourEnd = {0.75f, 0.75f, 0.76f, 0};
      s.spinSpeed = 20;
      break;
    case ParticlePreset::WaterSpray:
      s.emissionRate = 80, s.maxParticles = 300, s.lifetimeMin = 0.8f, s.lifetimeMax = 1.3f;
      s.velocity = {0, -6, 0}, s.velocitySpread = 1.5f, s.shapeRadius = 0.4f, s.gravity = {0, -9.81f, 0};
      s.drag = 0.4f, s.sizeStart = 0.25f, s.sizeEnd = 0.9f;
      s.colourStart = {0.85f, 0.93f, 1, 0.8f}, s.colourMiddle = {0.8f, 0.9f, 1, 0.55f}, s.colourEnd = {1, 1, 1, 0};
      break;
    case ParticlePreset::Fire:
      s.emissionRate = 40, s.maxParticles = 120, s.lifetimeMin = 0.6f, s.lifetimeMax = 1.1f;
      s.velocity = {0, 2.8f, 0}, s.velocitySpread = 0.6f, s.shapeRadius = 0.6f, s.drag = 0.5f;
      s.sizeStart = 1.4f, s.sizeEnd = 0.4f;
      s.colourStart = {1, 0.75f, 0.2f, 0.9f}, s.colourMiddle = {1, 0.38f, 0.08f, 0.7f};
      s.colourEnd = {0.4f, 0.1f, 0.05f, 0};
      s.additive = true, s.spinSpeed = 40;
      break;
    case ParticlePreset::Sparks:
      s.emissionRate = 30, s.maxParticles = 100, s.lifetimeMin = 0.4f, s.lifetimeMax = 0.9f;
      s.velocity = {0, 4, 0}, s.velocitySpread = 4, s.shapeRadius = 0.1f, s.gravity = {0, -9.81f, 0};
      s.sizeStart = 0.12f, s.sizeEnd = 0.05f;
      s.colourStart = {1, 0.95f, 0.6f, 1}, s.colourMiddle = {1, 0.7f, 0.25f, 1}, s.colourEnd = {1, 0.3f, 0.1f, 0};
      s.additive = true, s.stretch = 0.05f;
      break;
    case ParticlePreset::Confetti:
      // A rate of 0 means that Step emits nothing; confetti appears through Emit alone.
      s.emissionRate = 0, s.maxParticles = 300, s.lifetimeMin = 2.5f, s.lifetimeMax = 3.5f;
      s.velocity = {0, 7, 0}, s.velocitySpread = 3.5f, s.shapeRadius = 0.3f, s.gravity = {0, -4, 0};
      s.drag = 1.2f, s.sizeStart = 0.22f, s.sizeEnd = 0.22f;
      // White, so the palette entry alone gives the colour, and just the alpha fades.
      s.colourStart = s.colourMiddle = {1, 1, 1, 1}, s.colourEnd = {1, 1, 1, 0};
      s.palette = {{0.95f, 0.26f, 0.3f, 1}, {0.99f, 0.8f, 0.2f, 1}, {0.25f, 0.7f, 0.95f, 1},
                   {0.4f, 0.85f, 0.4f, 1}, {0.85f, 0.45f, 0.95f, 1}};
      s.square = true, s.spinSpeed = 360;
      break;
  }
  return s;
}

// Affects particles spawned from now on; live ones are in world space and do not follow the
// emitter.
void ParticleSimulation::SetEmitterPose(glm::vec3 position, glm::quat rotation) {
  position_ = position;
  rotation_ = rotation;
}

float ParticleSimulation::Random01() {
  // PCG-style step of our own, so runs repeat on every platform and never touch the gameplay stream.
  state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
  std::uint32_t x = std::uint32_t(((state_ >> 18u) ^ state_) >> 27u);
  std::uint32_t rot = std::uint32_t(state_ >> 59u);
  // The mask turns the shift by 32, undefined when rot is 0, into a shift by 0.
  x = (x >> rot) | (x << ((32u - rot) & 31u));
  // Keeps the top 24 bits, which a float holds exactly, so the result runs from 0 up to but not
  // including 1.
  return float(x >> 8) * (1.0f / 16777216.0f);
}

// Adds one particle at the emitter pose, or does nothing at the cap.
void ParticleSimulation::Spawn() {
  if (int(particles_.size()) >= settings.maxParticles) return;
  // Draws points in a cube until one falls inside the unit ball, so no direction is favoured as
  // the cube's corners would be. About half the tries succeed, and the number of random draws
  // varies.
  auto inBall = [&] {
    for (;;) {
      glm::vec3 p(Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1);
      if (glm::dot(p, p) <= 1) return p;
    }
  };
  Particle p;
  p.position = position_ + inBall() * settings.shapeRadius;
  p.velocity = rotation_ * settings.velocity + inBall() * settings.velocitySpread;
  // The floor of 0.01 keeps Step from dividing by zero, and hi never falls below lo: a range of 3
  // to 2 gives 3.
  float lo = std::max(0.01f, settings.lifetimeMin), hi = std::max(lo, settings.lifetimeMax);
  p.lifetime = lo + (hi - lo) * Random01();
  p.rotation = Random01() * 360;
  // Either direction, at 0.5 to 1.5 times the set speed: 180 to 540 degrees a second for confetti.
  p.spin = settings.spinSpeed * (Random01() < 0.5f ? -1.0f : 1.0f) * (0.5f + Random01());
  if (!settings.palette.empty())
    p.colour = settings.palette[std::min(settings.palette.size() - 1, size_t(Random01() * settings.palette.size()))];
  // Set here because Step spawns after its update pass, so a new particle is drawn once before it
  // is first aged.
  p.size = settings.sizeStart;
  p.shade = settings.colourStart * p.colour;
  particles_.push_back(p);
}

void ParticleSimulation::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSimulation::Step(float dt) {
  // Written as a negation so that NaN is refused along with zero and negative steps.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  // Exponential decay does not depend on the frame rate: with drag 1.2, one step of 1 s and two of
  // 0.5 s both leave about 30% of the speed.
  const float keep = std::exp(-std::max(0.0f, settings.drag) * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + settings.gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  // Expired particles go before the update below, so none is shown past its end.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  for (Particle& p : particles_) {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    p.size = settings.sizeStart + (settings.sizeEnd - settings.sizeStart) * t;
    glm::vec4 g = t < 0.5f ? glm::mix(settings.colourStart, settings.colourMiddle, t * 2)
                           : glm::mix(settings.colourMiddle, settings.colourEnd, t * 2 - 1);
    p.shade = g * p.colour;
  }
  if (emitting && settings.emissionRate > 0) {
    // Carries fractions between frames: 12 a second at 60 frames a second adds 0.2 each time, so
    // about every fifth frame emits one. Particles refused at the cap are paid off too, so no
    // backlog bursts out later.
    emitDebt_ += settings.emissionRate * dt;
    int n = int(emitDebt_);
    emitDebt_ -= float(n);
    Emit(n);
  }
}

void ParticleSimulation::Clear() {
  particles_.clear();
  emitDebt_ = 0;
}

}  // namespace sky::render
