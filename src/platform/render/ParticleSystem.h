// A particle effect on a node: one of the game's looks (smoke, water spray, fire, sparks, confetti) scaled by
// a few knobs, emitting from the node's position along its +Y in game time (it freezes with the time scale).
// Steps each frame; drawn by the RenderSystem within the quality level's particle budget.
#pragma once

#include "platform/render/ParticleSimulation.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

#include <memory>

namespace sky {

class ParticleSystem : public Component {
 public:
  enum class Preset { Smoke, WaterSpray, Fire, Sparks, Confetti };

  Preset preset = Preset::Smoke;
  bool playOnAwake = true;
  float rateScale = 1;       // = 1, multiplies the look's emission rate, 0..10
  float sizeScale = 1;       // = 1, multiplies particle sizes and the spawn radius
  float speedScale = 1;      // = 1, multiplies start velocities
  float lifetimeScale = 1;   // = 1, multiplies lifetimes
  Color tint{1, 1, 1, 1};    // multiplies the colours
  int burst = 0;             // = 0, particles emitted at once on each Play (confetti uses this)

  static void Reflect(auto& r) {
    r.Field("preset", &ParticleSystem::preset).Enum({"Smoke", "WaterSpray", "Fire", "Sparks", "Confetti"});
    r.Field("playOnAwake", &ParticleSystem::playOnAwake);
    r.Field("rateScale", &ParticleSystem::rateScale).Range(0, 10);
    r.Field("sizeScale", &ParticleSystem::sizeScale).Range(0.01, 100);
    r.Field("speedScale", &ParticleSystem::speedScale).Range(0, 100);
    r.Field("lifetimeScale", &ParticleSystem::lifetimeScale).Range(0.01, 100);
    r.Field("tint", &ParticleSystem::tint);
    r.Field("burst", &ParticleSystem::burst).Min(0);
    r.Op("Play", &ParticleSystem::Play);
    r.Op("Stop", &ParticleSystem::Stop);
    r.Op("Clear", &ParticleSystem::Clear);
    r.Op("Emit", &ParticleSystem::Emit);
  }

  void OnWake();
  void OnFrame();

  void Play();   // starts emitting (and emits the burst)
  void Stop();   // stops emitting; live particles finish their lives
  void Clear();  // removes every live particle
  void Emit(int count);
  bool IsPlaying() const { return sim_ && sim_->emitting; }
  int ParticleCount() const { return sim_ ? int(sim_->Particles().size()) : 0; }
  const render::ParticleSimulation* Simulation() const { return sim_.get(); }

 private:
  void Build();
  std::unique_ptr<render::ParticleSimulation> sim_;
};

}  // namespace sky
