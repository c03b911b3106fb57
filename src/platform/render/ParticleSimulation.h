// A particle emitter simulated on the CPU in game time: emission rate and bursts, lifetime, start velocity with
// spread, gravity and drag, size and colour over life, spin. Presets give the game's looks (smoke, water spray,
// fire, sparks, confetti). Stepped by the particle component each frame, drawn through DrawList::particles.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

namespace sky::render {

enum class ParticlePreset { Smoke, WaterSpray, Fire, Sparks, Confetti };

struct ParticleSettings {
  float emissionRate = 20;          // particles per second while emitting
  int maxParticles = 200;           // live at once; emission waits while full
  float lifetimeMin = 1, lifetimeMax = 2;  // seconds
  glm::vec3 velocity{0, 1, 0};      // start velocity in the emitter's space, m/s
  float velocitySpread = 0.5f;      // random extra speed in any direction, m/s
  float shapeRadius = 0.2f;         // particles start within this sphere around the emitter, metres
  glm::vec3 gravity{0.0f};          // m/s², world space
  float drag = 0;                   // 1/s: fraction of the velocity lost each second
  float sizeStart = 0.5f, sizeEnd = 1;  // metres across
  glm::vec4 colourStart{1.0f}, colourMiddle{1.0f}, colourEnd{1, 1, 1, 0};  // over life: 0, 0.5, 1
  std::vector<glm::vec4> palette;   // when set, each particle's colour is one of these times the gradient
  float spinSpeed = 0;              // degrees per second, random sign
  bool additive = false;            // light-like (fire, sparks): colours add up
  bool square = false;              // hard-edged squares (confetti) instead of soft round puffs
  float stretch = 0;                // seconds of motion a particle is drawn stretched over (sparks)
};

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float age = 0, lifetime = 1;
  float rotation = 0, spin = 0;
  glm::vec4 colour{1.0f};  // the palette entry
  float size = 1;          // current, metres
  glm::vec4 shade{1.0f};   // current colour (gradient × palette)
};

class ParticleSimulation {
 public:
  explicit ParticleSimulation(ParticleSettings settings = {}, std::uint64_t seed = 1);
  static ParticleSettings Preset(ParticlePreset preset);

  ParticleSettings settings;
  bool emitting = true;

  void SetEmitterPose(glm::vec3 position, glm::quat rotation);
  void Emit(int count);          // a burst, now
  void Step(float seconds);      // game time; negative or non-finite steps are ignored
  void Clear();
  const std::vector<Particle>& Particles() const { return particles_; }

 private:
  float Random01();
  void Spawn();

  std::vector<Particle> particles_;
  glm::vec3 position_{0.0f};
  glm::quat rotation_{1, 0, 0, 0};
  float emitDebt_ = 0;
  std::uint64_t state_;
};

}  // namespace sky::render
