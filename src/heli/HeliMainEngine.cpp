#include "heli/HeliMainEngine.h"

#include <algorithm>
#include <cmath>

#include "heli/LevelEventsLink.h"
#include "heli/OneShotEffect.h"
#include "platform/base/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/engine/Engine.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Node.h"
#include "platform/time/Tweens.h"

namespace sky {

namespace {
constexpr float kSoundPitchMin = 0.3f, kSoundPitchMax = 0.9f;
constexpr float kMainBladeFactor = 300.0f, kSubBladeFactor = 250.0f;
}  // namespace

float HeliMainEngine::ReadAxis(const char* name) const {
  return GetEngine().System<InputSystem>().State().GetAxis(name);
}

void HeliMainEngine::SetEnginePower(float value) {
  soundPitch_ = std::clamp(value / 100.0f, kSoundPitchMin, kSoundPitchMax);
  if (auto* sound = HelicopterSound.Get()) sound->pitch = soundPitch_;
  if (auto* blade = MainBlade.Get()) blade->SetBladeSpeed(value * kMainBladeFactor);
  if (auto* blade = SubBlade.Get()) blade->SetBladeSpeed(value * kSubBladeFactor);
  enginePower = value;
}

// A model without its rigid body, its rotors or a positive effectiveHeight cannot fly (lift would divide by
// zero): it is rejected here, at load, with the object and field named, and stays inert.
void HeliMainEngine::OnWake() {
  const std::string path = GetNode().Path();
  auto reject = [&](const char* field, const char* why) {
    Log::Error("HeliMainEngine on {}: field '{}' {}; the helicopter is disabled", path, field, why);
    valid_ = false;
  };
  if (!(effectiveHeight > 0) || !std::isfinite(effectiveHeight)) reject("effectiveHeight", "must be positive");
  if (!(engineStartSpeed >= 0)) reject("engineStartSpeed", "must not be negative");
  if (!MainBlade.Get()) reject("MainBlade", "is not set");
  if (!SubBlade.Get()) reject("SubBlade", "is not set");
  if (!GetNode().Get<RigidBody>()) reject("heliRigid", "needs a RigidBody on the same object");
  if (!valid_) SetEnabled(false);
}

void HeliMainEngine::OnFirstActivated() { heliRigid = GetNode().Get<RigidBody>(); }

void HeliMainEngine::OnFrame() {
  if (!valid_ || !heliRigid) return;
  // A paused game (time scale 0) must not move the power, or the helicopter jumps on resume.
  bool paused = GetEngine().GetTime().TimeScale() == 0.0f;
  HandleGroundCheck();
  if (!paused) HandleInput();
  HandleInvoks();
  if (!paused) HandleEngine();
  currentSpeed = glm::length(heliRigid->Velocity());
}

void HeliMainEngine::HandleGroundCheck() {
  Transform& t = GetTransform();
  auto hit = PhysicsSystem::Of(GetEngine())
                 .Raycast(GetNode().GetScene(), t.Position(), -t.Up(), kGroundRay,
                          static_cast<uint32_t>(groundLayer), false, heliRigid);
  if (!hit) return;
  distanceToGround = hit->distance;
  isGrounded = distanceToGround < kGroundedBelow;
  if (distanceToGround > kThrustHeight) {
    if (ForwardForce < ForwardForce_max) ForwardForce += forceIncrement;
    else ForwardForce = ForwardForce_max;
  } else {
    if (ForwardForce > ForwardForce_min) ForwardForce -= forceIncrement;
    else ForwardForce = ForwardForce_min;
  }
}

void HeliMainEngine::HandleInput() {
  if (!isGrounded) {
    Movement = {ReadAxis("Horizontal"), ReadAxis("Vertical")};
    if (ReadAxis("deThrottle") > 0) SetEnginePower(enginePower - EngineLift);
  }
  if (ReadAxis("throttle") > 0 && isEngine) {
    SetEnginePower(enginePower + EngineLift);
    return;
  }
  float target;
  if (ReadAxis("Vertical") > 0 && !isGrounded) target = 100.0f;
  else if (ReadAxis("throttle") < 0.5f && !isGrounded) target = 10.0f;
  else return;
  SetEnginePower(enginePower + (target - enginePower) * kPull);
}

void HeliMainEngine::HandleInvoks() {
  if (isGrounded && !isFirstTime) {
    isFirstTime = true;
    OnLand.Invoke();
  } else if (!isGrounded && isFirstTime) {
    isFirstTime = false;
    OnTakeOff.Invoke();
  }
}

// With the engine off in the air the power falls by (1.5 - EngineLift) a frame and stops at 0; a power
// already below 0 (de-throttled) is left where it is rather than raised.
void HeliMainEngine::HandleEngine() {
  if (isEngine || isGrounded) return;
  if (enginePower <= 0) return;
  float drop = std::max(0.0f, kEngineOffDrop - EngineLift);
  SetEnginePower(std::max(0.0f, enginePower - drop));
}

void HeliMainEngine::OnPhysicsStep() {
  if (!valid_ || !heliRigid || hasCrashed) return;
  HeliHover();
  HeliMovement();
  HeliTilt();
}

void HeliMainEngine::HeliHover() {
  float r = heliRigid->Position().y / effectiveHeight;
  float lift = 1.0f - std::clamp(r, 0.0f, 1.0f);
  heliRigid->AddRelativeForce(Vec3(0, 1, 0) * (heliRigid->mass * enginePower * lift), ForceMode::Force);
}

void HeliMainEngine::HeliMovement() {
  float mass = heliRigid->mass;
  float vertical = ReadAxis("Vertical");
  // With the engine off the rotor is not driven: the stick gives no thrust and no yaw, so a helicopter
  // parked with the stick held (or with the values kept from touchdown) stays put.
  if (!isEngine) vertical = 0;
  if (vertical > 0) {
    heliRigid->AddRelativeForce(Vec3(0, 0, 1) * std::max(0.0f, ForwardForce * Movement.y * mass));
  } else if (vertical < 0) {
    heliRigid->AddRelativeForce(Vec3(0, 0, -1) * std::max(0.0f, -(BackWardForce * Movement.y * mass)));
  }
  float x = Movement.x, y = Movement.y;
  float t = std::clamp(y, 0.0f, 1.0f);
  float target = isEngine ? TurnForce * (x + (x * (TurnForceHelper - std::abs(y)) - x) * t) : 0.0f;
  float step = GetEngine().GetTime().DeltaTime();
  turning += (target - turning) * std::clamp(step * TurnForce, 0.0f, 1.0f);
  heliRigid->AddRelativeTorque(Vec3(0, 1, 0) * (turning * mass), ForceMode::Force);
}

void HeliMainEngine::HeliTilt() {
  float dt = std::clamp(GetEngine().GetTime().DeltaTime(), 0.0f, 1.0f);
  Transform& t = GetTransform();
  if (!isEngine && isGrounded) {
    // Parked with the engine off, the ground holds it: it rests on its skids along a slope instead of being
    // held level on one edge (and sliding), and the lean it shows is where the attitude resumes from once
    // the engine runs again.
    auto wrap = [](float d) { return std::remainder(d, 360.0f); };
    Vec3 e = t.LocalEulerAngles();
    Tilting = {-wrap(e.z), wrap(e.x)};
    return;
  }
  Tilting.y += (Movement.y * ForwardTiltForce - Tilting.y) * dt;
  Tilting.x += (Movement.x * TurningTiltForce - Tilting.x) * dt;
  float yaw = t.LocalEulerAngles().y;
  t.SetLocalEulerAngles({Tilting.y, yaw, -Tilting.x});
  // Pitch and roll are set here, never by the physics: spin about any axis but the vertical one (left over
  // from contacts with the ground) would otherwise keep the body creeping and rocking on its skids.
  Vec3 spin = heliRigid->AngularVelocity();
  heliRigid->SetAngularVelocity(Vec3(0, spin.y, 0));
}

void HeliMainEngine::StartEngine() {
  if (!valid_ || hasCrashed) return;
  Ref<HeliMainEngine> self(this);
  Tweens::Float(*this, 0.0f, kStartPower, engineStartSpeed, [self](float v) {
    if (auto* h = self.Get()) h->Starting(v);
  });
  if (heliRigid) heliRigid->SetUseGravity(false);
}

void HeliMainEngine::StopEngine() {
  if (!valid_) return;
  Ref<HeliMainEngine> self(this);
  Tweens::Float(*this, enginePower, 0.0f, engineStartSpeed, [self](float v) {
    if (auto* h = self.Get()) h->Stoping(v);
  });
  if (heliRigid) heliRigid->SetUseGravity(true);
}

void HeliMainEngine::SwitchEngine(bool on) {
  // A wreck's engine does not start again: its gravity would go off and the wreck rise out of the sea or
  // hang in the air, its rotors would spin and the engine would be heard.
  if (on && hasCrashed) return;
  isEngine = on;
  AudioSource* sound = HelicopterSound.Get();
  if (on) {
    StartEngine();
    if (sound) sound->Play();
  } else {
    StopEngine();
    if (sound) sound->Stop();
  }
}

bool HeliMainEngine::TouchdownMayCrash() const {
  const float drop = std::max(0.0f, distanceToGround);
  return currentSpeed * currentSpeed + 2.0f * kStandardGravity * drop > kCrashSpeed * kCrashSpeed;
}

void HeliMainEngine::OnContact(const Contact& /*contact*/) {
  if (currentSpeed > kCrashSpeed && !hasCrashed) {
    hasCrashed = true;
    StartSequence(Crash());
  }
}

void HeliMainEngine::Ditch() {
  if (!valid_ || hasCrashed) return;
  hasCrashed = true;
  ditched_ = true;
  StartSequence(Crash());
}

namespace {

// A rotor torn off in a crash falls as a body of its own: it needs a shape to land on the ground with (else it
// falls through the world), the box its model fills, and its spin left to the physics from now on.
void FreeRotor(BladeController& rotor, Random& random) {
  Node& node = rotor.GetNode();
  rotor.SetEnabled(false);
  // It leaves from inside the helicopter's own shapes (the tail rotor overlaps the boom): on the debris layer,
  // which the helicopter's layer does not touch, it is not shot out of them.
  node.SetLayer(HeliMainEngine::kDebrisLayer);
  // The body first: a collider joins the nearest body at or above it when it is added (else the helicopter's).
  auto* body = node.Get<RigidBody>();
  if (!body) body = node.Add<RigidBody>();
  // A tumbling blade is all drag: it falls slowly enough not to pass through the ground, and settles.
  constexpr float kDebrisDrag = 1.0f, kDebrisTurnDrag = 1.0f;
  body->SetDrag(kDebrisDrag, kDebrisTurnDrag);
  if (!node.Get<BoxCollider>()) {
    Vec3 lo(-0.5f), hi(0.5f);
    if (const auto* model = node.Get<MeshRenderer>(); model && !model->Parts().empty()) {
      lo = Vec3(1e9f), hi = Vec3(-1e9f);
      for (const MeshRenderer::Part& part : model->Parts()) {
        const render::Bounds& b = part.mesh->LocalBounds();
        for (int k = 0; k < 8; ++k) {
          const Vec3 corner((k & 1) ? b.max.x : b.min.x, (k & 2) ? b.max.y : b.min.y, (k & 4) ? b.max.z : b.min.z);
          const Vec3 at(part.pose * Vec4(corner, 1.0f));
          lo = glm::min(lo, at), hi = glm::max(hi, at);
        }
      }
    }
    // metres: a blade's box is never a sheet that one physics step at its falling speed takes through the ground
    constexpr float kThinnest = 0.4f;
    BoxCollider* box = node.Add<BoxCollider>();
    box->center = (lo + hi) * 0.5f;
    box->size = glm::max(hi - lo, Vec3(kThinnest));
    box->Refresh();
  }
  body->AddForce(random.OnUnitSphere() * 1000.0f, ForceMode::Force);
  body->AddTorque(random.OnUnitSphere() * 1000.0f, ForceMode::Force);
}

}  // namespace

Sequence HeliMainEngine::Crash() {
  Engine& engine = GetEngine();
  ILevelEvents* level = engine.System<LevelEventsLink>().Get();
  const Template* explosion = level ? level->CrashExplosion() : nullptr;
  BladeController* rotors[2] = {MainBlade.Get(), SubBlade.Get()};
  // In the sea nothing burns or blows up: the water makes its own splash where the helicopter went in.
  if (explosion && !ditched_) {
    // One crash is one bang: the explosions at both rotors go off a few metres apart, and the same sound twice
    // at once is heard as a doubled, louder one. The first explosion carries it; the others are seen only.
    bool heard = false;
    for (BladeController* rotor : rotors) {
      if (!rotor) continue;
      Transform& rt = rotor->GetTransform();
      Node* boom = SpawnOneShotEffect(engine, *explosion, rt.Position(), rt.Rotation(), kExplosionSeconds);
      if (!boom) continue;
      if (heard)
        for (AudioSource* sound : boom->GetAllInChildren<AudioSource>(true)) sound->Stop();
      heard = true;
    }
  }
  if (Node* f = fire.Get(); f && !ditched_) f->SetActive(true);
  if (rotors[0]) rotors[0]->GetNode().SetParent(nullptr, true);
  PhysicsSystem::Of(engine).SetLayersCollide(kDebrisLayer, GetNode().Layer(), false);
  Random& random = engine.Gameplay();
  for (BladeController* rotor : rotors)
    if (rotor) FreeRotor(*rotor, random);
  StopEngine();
  if (AudioSource* sound = HelicopterSound.Get()) sound->Stop();  // a wreck's engine is not heard running on
  co_await Seconds(3.0f);
  if (ILevelEvents* later = GetEngine().System<LevelEventsLink>().Get()) later->LevelFailedSequence();
}

}  // namespace sky
