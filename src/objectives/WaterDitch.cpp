#include "objectives/WaterDitch.h"

#include <algorithm>
#include <optional>

#include "heli/HeliMainEngine.h"
#include "heli/OneShotEffect.h"
#include "objectives/WaterLookup.h"
#include "objectives/WaterSplash.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Node.h"
#include "platform/scene/Transform.h"

namespace sky {

void WaterDitch::OnLateFrame() {
  HeliMainEngine* heli = GetNode().Get<HeliMainEngine>();
  if (!heli || heli->hasCrashed || !heli->Valid()) return;
  Engine& engine = GetEngine();
  const Vec3 at = GetTransform().Position() - Vec3(0.0f, depth, 0.0f);
  const std::optional<float> level = engine.System<WaterLookup>().LevelAt(at);
  if (!level || at.y >= *level) return;
  // Standing on something solid that the water surrounds (a deck, a pad on a pier) is not being in the water:
  // the helicopter's own height ray finds that floor above the surface.
  if (GetTransform().Position().y - heli->distanceToGround >= *level) return;
  const Vec3 surface(at.x, *level, at.z);
  const WaterSplash* entry = GetNode().Get<WaterSplash>();
  const bool heard = entry && engine.GetTime().GameTime() - entry->LastSplashAt() < entry->minInterval;
  if (!heard) PlaySplashAt(engine, surface, volume);
  if (const Template* burst = splash.Get()) SpawnOneShotEffect(engine, *burst, surface, Quat(1, 0, 0, 0), kSplashSeconds);
  heli->Ditch();
}

// As a crate floats (SlingLoad), lower in the water: lift by how deep the lowest point lies, so that at rest it
// sits `floatDraft` under the surface, and the water's drag on its way and its spin.
void WaterDitch::OnPhysicsStep() {
  afloat_ = false;
  HeliMainEngine* heli = GetNode().Get<HeliMainEngine>();
  if (!heli || !heli->hasCrashed) return;
  RigidBody* body = heli->Body();
  if (!body || body->isKinematic) return;
  const Vec3 at = body->Position() - Vec3(0.0f, depth, 0.0f);
  const std::optional<float> level = GetEngine().System<WaterLookup>().LevelAt(at);
  if (!level || at.y >= *level) return;
  afloat_ = true;
  // A wreck that burnt on land and slid or fell into the water burns no more.
  if (Node* fire = heli->fire.Get(); fire && fire->ActiveSelf()) fire->SetActive(false);
  const float under = std::min(*level - at.y, floatDraft + kMaxDepth);
  body->AddForce(Vec3(0.0f, kStandardGravity * under / floatDraft, 0.0f) - body->Velocity() * kWaterDrag,
                 ForceMode::Acceleration);
  body->AddTorque(-body->AngularVelocity() * kWaterTurnDrag, ForceMode::Acceleration);
}

}  // namespace sky
