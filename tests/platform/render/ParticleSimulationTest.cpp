// Particles in game time: emission, lifetime, motion over life, and repeatable runs.
#include "platform/render/ParticleSimulation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sky::render {
namespace {

// Rounds the time to whole frames at 60 per second: 0.5 s is 30 steps, and 1.01 s (60.6 frames)
// becomes 61.
void Simulate(ParticleSimulation& p, float seconds) {
  const int frames = int(std::lround(seconds * 60));
  for (int i = 0; i < frames; ++i) p.Step(1.0f / 60.0f);
}

// Equal lifetimes, no velocity spread and a zero radius take chance out of the flight, so tests
// can expect exact numbers. Each test overrides only what it is about.
ParticleSettings Steady() {
  ParticleSettings s;
  s.emissionRate = 20;
  s.lifetimeMin = s.lifetimeMax = 1.0f;
  s.velocity = {0, 2, 0};
  s.velocitySpread = 0;
  s.shapeRadius = 0;
  s.maxParticles = 1000;
  return s;
}

TEST(ParticleSimulationTest, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
  ParticleSimulation p(Steady());
  Simulate(p, 0.5f);
  // 20 per second for half a second.
  EXPECT_EQ(p.Particles().size(), 10u);
  // Two seconds have now passed, so 40 were emitted and the first 20 are gone. The tolerance of
  // one allows for a birth or death landing on a frame edge.
  Simulate(p, 1.5f);
  // Steady state: one second's worth alive.
  EXPECT_NEAR(double(p.Particles().size()), 20.0, 1.0);
  p.emitting = false;
  // 61 frames are just longer than the 1 s lifetime, so even a particle born on the last emitting
  // frame has died.
  Simulate(p, 1.01f);
  EXPECT_TRUE(p.Particles().empty());
}

TEST(ParticleSimulationTest, SizeAndColourFollowLife) {
  ParticleSettings s = Steady();
  s.emissionRate = 0;
  s.sizeStart = 1, s.sizeEnd = 3;
  s.colourStart = {1, 0, 0, 1}, s.colourMiddle = {0, 1, 0, 1}, s.colourEnd = {0, 0, 1, 0};
  ParticleSimulation p(s);
  p.Emit(1);
  Simulate(p, 0.5f);
  ASSERT_EQ(p.Particles().size(), 1u);
  const Particle& q = p.Particles()[0];
  EXPECT_NEAR(q.size, 2.0f, 1e-3f);          // halfway
  EXPECT_NEAR(q.shade.g, 1.0f, 1e-3f);       // the middle colour
  EXPECT_NEAR(q.position.y, 1.0f, 1e-3f);    // 2 m/s for 0.5 s
}

TEST(ParticleSimulationTest, GravityAndDragShapeTheFlight) {
  ParticleSettings s = Steady();
  s.emissionRate = 0;
  // Outlives the one-second run, so Particles()[0] still exists when it is read.
  s.lifetimeMin = s.lifetimeMax = 10;
  s.velocity = {0, 0, 0};
  s.gravity = {0, -10, 0};
  ParticleSimulation falling(s);
  falling.Emit(1);
  Simulate(falling, 1.0f);
  EXPECT_NEAR(falling.Particles()[0].velocity.y, -10.0f, 1e-3f);
  s.drag = 1;
  ParticleSimulation dragged(s);
  dragged.Emit(1);
  Simulate(dragged, 1.0f);
  EXPECT_GT(dragged.Particles()[0].velocity.y, -10.0f);  // drag holds it back
}

TEST(ParticleSimulationTest, SameSeedSameParticlesAndBadStepsIgnored) {
  for (ParticlePreset preset : {ParticlePreset::Smoke, ParticlePreset::WaterSpray, ParticlePreset::Fire,
                                ParticlePreset::Sparks, ParticlePreset::Confetti}) {
    ParticleSimulation a(ParticleSimulation::Preset(preset), 42), b(ParticleSimulation::Preset(preset), 42);
    a.Emit(20), b.Emit(20);
    Simulate(a, 0.7f), Simulate(b, 0.7f);
    ASSERT_EQ(a.Particles().size(), b.Particles().size());
    ASSERT_FALSE(a.Particles().empty());
    for (size_t i = 0; i < a.Particles().size(); ++i)
      EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
    const auto before = a.Particles()[0].position;
    // NaN compares false with everything, so a guard written as dt <= 0 would let it through and
    // spoil every position.
    a.Step(NAN);
    a.Step(-1);
    EXPECT_EQ(a.Particles()[0].position, before);
  }
}

TEST(ParticleSimulationTest, NeverMoreThanMaxParticles) {
  ParticleSettings s = Steady();
  s.maxParticles = 5;
  ParticleSimulation p(s);
  // No Step follows, so the cap has to hold inside Emit itself.
  p.Emit(50);
  EXPECT_EQ(p.Particles().size(), 5u);
}

}  // namespace
}  // namespace sky::render
