/*
 * Spawns an effect, poses it, restarts its running particles there and schedules its removal.
 */
#include "heli/OneShotEffect.h"

#include "platform/engine/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Node.h"

namespace sky {

Node* SpawnOneShotEffect(Engine& engine, const Template& effect, Vec3 at, Quat turn, float seconds) {
  Node* node = engine.Spawn(effect, nullptr);
  if (!node) return nullptr;
  node->GetTransform().SetPosition(at);
  node->GetTransform().SetRotation(turn);
  for (ParticleSystem* particles : node->GetAllInChildren<ParticleSystem>(false)) {
    // Systems that did not start on waking stay stopped; restarting them would show particles the
    // template keeps off.
    if (!particles->IsPlaying()) continue;
    particles->Clear();
    particles->Play();
  }
  engine.Destroy(*node, seconds);
  return node;
}

}  // namespace sky
