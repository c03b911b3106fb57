/*
 * Runs one ParticleSimulation for a node: OnWake builds it from the preset and the scale fields,
 * and OnFrame moves the emitter and steps it. Until then sim_ is null and the other calls do
 * nothing.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/engine/Engine.h"

namespace sky {

void ParticleSystem::Build() {
  // The cast relies on both preset enums listing the looks in the same order.
  render::ParticleSettings s = render::ParticleSimulation::Preset(static_cast<render::ParticlePreset>(preset));
  s.emissionRate *= rateScale;
  s.sizeStart *= sizeScale, s.sizeEnd *= sizeScale, s.shapeRadius *= sizeScale;
  s.velocity *= speedScale, s.velocitySpread *= speedScale;
  s.lifetimeMin *= lifetimeScale, s.lifetimeMax *= lifetimeScale;
  const glm::vec4 t(tint.r, tint.g, tint.b, tint.a);
  s.colourStart *= t, s.colourMiddle *= t, s.colourEnd *= t;
  // Cosmetic stream: particle counts never shift gameplay randomness.
  sim_ = std::make_unique<render::ParticleSimulation>(s, GetEngine().Cosmetic().NextU32() + 1ull);
  // Starts silent, so playOnAwake or a later Play decides when emission begins.
  sim_->emitting = false;
}

void ParticleSystem::OnWake() {
  Build();
  if (playOnAwake) Play();
}

// Steps even after Stop, so that live particles can finish.
void ParticleSystem::OnFrame() {
  if (!sim_) return;
  const Transform& t = GetTransform();
  sim_->SetEmitterPose(t.Position(), t.Rotation());
  sim_->Step(GetEngine().GetTime().DeltaTime());
}

void ParticleSystem::Play() {
  if (!sim_) return;
  const Transform& t = GetTransform();
  // A burst may come before this frame's OnFrame, so the pose is refreshed first.
  sim_->SetEmitterPose(t.Position(), t.Rotation());
  sim_->emitting = true;
  if (burst > 0) sim_->Emit(burst);
}

void ParticleSystem::Stop() {
  if (sim_) sim_->emitting = false;
}

void ParticleSystem::Clear() {
  if (sim_) sim_->Clear();
}

void ParticleSystem::Emit(int count) {
  if (!sim_ || count <= 0) return;
  const Transform& t = GetTransform();
  sim_->SetEmitterPose(t.Position(), t.Rotation());
  sim_->Emit(count);
}

}  // namespace sky
