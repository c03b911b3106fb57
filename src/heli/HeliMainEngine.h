// HeliMainEngine: the flight model of the player's helicopter, on the helicopter's root node next to its
// RigidBody and colliders. Each frame (OnFrame) it reads the four flight axes, measures the height above
// ground, announces take-off and landing and adjusts the engine power; each physics step (OnPhysicsStep) it
// applies lift, thrust, yaw torque and sets pitch and roll directly. A hard contact starts the crash.
//
// Per frame, in order (skipped steps marked):
//   HandleGroundCheck  ray down the helicopter's own -Y, 3000 m, groundLayer only (its own colliders never
//                      count); no hit keeps the old state
//   HandleInput        not run while the time scale is 0 (a paused game must not move the power)
//   HandleInvoks       OnLand / OnTakeOff, once per change of isGrounded
//   HandleEngine       not run while the time scale is 0; engine off in the air: power falls to 0
//   currentSpeed       length of the body's velocity
#pragma once

#include <vector>

#include "heli/BladeController.h"
#include "level/LevelHelicopter.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/HandlerList.h"
#include "platform/scene/Node.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/time/Sequence.h"

namespace sky {

class Node;
class RigidBody;
struct Contact;

class HeliMainEngine : public Component, public LevelHelicopter {
 public:
  static constexpr float kGroundedBelow = 5.0f;    // metres of height ray
  static constexpr float kGroundRay = 3000.0f;     // metres
  static constexpr float kThrustHeight = 300.0f;   // ForwardForce climbs above this height over ground
  static constexpr float kCrashSpeed = 20.0f;      // strictly above: a contact crashes
  static constexpr float kStartPower = 8.0f;       // the start ramp's end
  static constexpr float kPull = 0.003f;           // fraction of the gap to the power target per frame
  static constexpr float kEngineOffDrop = 1.5f;    // minus EngineLift: power lost per frame, engine off aloft
  static constexpr float kExplosionSeconds = 8.0f; // a spawned crash explosion is removed after this
  static constexpr int kDebrisLayer = 10;          // rotors torn off in a crash: the helicopter's layer ignores it

  bool isEngine = false;                 // written by the HUD's engine toggle
  Ref<AudioSource> HelicopterSound;      // scene: the engine loop; its pitch follows EnginePower
  Ref<BladeController> MainBlade;        // scene: main rotor (required)
  Ref<BladeController> SubBlade;         // scene: tail rotor (required)
  float enginePower = 0.0f;              // store behind EnginePower; unclamped
  float currentSpeed = 0.0f;             // m/s, refreshed each frame
  float effectiveHeight = 0.0f;          // scene: world height where lift reaches 0; > 0 (required)
  float engineStartSpeed = 0.0f;         // scene: seconds of the start and stop ramps
  float EngineLift = 0.0075f;            // = 0.0075, power step per frame of the throttle controls
  float ForwardForce = 0.0f;             // scene: forward thrust factor, drifts with height
  float ForwardForce_min = 0.0f;         // scene
  float ForwardForce_max = 0.0f;         // scene
  float forceIncrement = 0.0f;           // scene: per-frame step of ForwardForce
  float BackWardForce = 0.0f;            // scene: backward thrust factor
  float TurnForce = 0.0f;                // scene: yaw factor, also the yaw smoothing rate per second
  float TurnForceHelper = 1.5f;          // = 1.5, shapes yaw while the stick is forward
  float ForwardTiltForce = 0.0f;         // scene: degrees of pitch at full forward stick
  float TurningTiltForce = 0.0f;         // scene: degrees of roll at full sideways stick
  int groundLayer = 0;                   // scene: layer mask of the ground for the height ray
  float distanceToGround = 0.0f;         // metres, last height ray that hit
  bool isGrounded = true;                // the last height ray was shorter than 5
  HandlerList OnTakeOff;                 // scene listeners: raised once on leaving the ground
  HandlerList OnLand;                    // scene listeners: raised once on reaching the ground
  bool hasCrashed = false;               // the crash sequence started; never cleared within a level
  Ref<Node> water;                       // scene: water-drop effect (fill areas show and hide it)
  Ref<Node> fire;                        // scene: fire effect shown by the crash
  std::vector<Ref<Node>> sideCamPos;     // scene: side camera positions
  Ref<Node> attachmentPoint;             // scene: lower end of the rescue/cargo line
  Ref<Node> attachmentPoint_2;           // scene: upper end of the line on the helicopter

  static void Reflect(auto& r) {
    r.Field("isEngine", &HeliMainEngine::isEngine);
    r.Field("HelicopterSound", &HeliMainEngine::HelicopterSound);
    r.Field("MainBlade", &HeliMainEngine::MainBlade);
    r.Field("SubBlade", &HeliMainEngine::SubBlade);
    r.Field("enginePower", &HeliMainEngine::enginePower);
    r.Field("currentSpeed", &HeliMainEngine::currentSpeed);
    r.Field("effectiveHeight", &HeliMainEngine::effectiveHeight);
    r.Field("engineStartSpeed", &HeliMainEngine::engineStartSpeed).Min(0);
    r.Field("EngineLift", &HeliMainEngine::EngineLift).Min(0);
    r.Field("ForwardForce", &HeliMainEngine::ForwardForce);
    r.Field("ForwardForce_min", &HeliMainEngine::ForwardForce_min);
    r.Field("ForwardForce_max", &HeliMainEngine::ForwardForce_max);
    r.Field("forceIncrement", &HeliMainEngine::forceIncrement).Min(0);
    r.Field("BackWardForce", &HeliMainEngine::BackWardForce);
    r.Field("TurnForce", &HeliMainEngine::TurnForce).Min(0);
    r.Field("TurnForceHelper", &HeliMainEngine::TurnForceHelper);
    r.Field("ForwardTiltForce", &HeliMainEngine::ForwardTiltForce);
    r.Field("TurningTiltForce", &HeliMainEngine::TurningTiltForce);
    r.Field("groundLayer", &HeliMainEngine::groundLayer);
    r.Field("distanceToGround", &HeliMainEngine::distanceToGround);
    r.Field("isGrounded", &HeliMainEngine::isGrounded);
    r.Field("OnTakeOff", &HeliMainEngine::OnTakeOff);
    r.Field("OnLand", &HeliMainEngine::OnLand);
    r.Field("hasCrashed", &HeliMainEngine::hasCrashed);
    r.Field("water", &HeliMainEngine::water);
    r.Field("fire", &HeliMainEngine::fire);
    r.Field("sideCamPos", &HeliMainEngine::sideCamPos);
    r.Field("attachmentPoint", &HeliMainEngine::attachmentPoint);
    r.Field("attachmentPoint_2", &HeliMainEngine::attachmentPoint_2);
    r.Op("StartEngine", &HeliMainEngine::StartEngine);
    r.Op("StopEngine", &HeliMainEngine::StopEngine);
    r.Op("Starting", &HeliMainEngine::Starting);
    r.Op("Stoping", &HeliMainEngine::Stoping);
    r.Op("SwitchEngine", &HeliMainEngine::SwitchEngine);
    r.Op("Ditch", &HeliMainEngine::Ditch);
  }

  // The EnginePower property: writing sets the sound pitch, both blade speeds, then the power (unclamped).
  float EnginePower() const { return enginePower; }
  void SetEnginePower(float value);

  void StartEngine();
  void Starting(float value) { SetEnginePower(value); }
  void StopEngine();
  void Stoping(float value) { SetEnginePower(value); }
  Sequence Crash();
  // The helicopter went into the water (the check lives with the water, outside the flight model): the crash
  // sequence at any speed, without the fire. Nothing once it has crashed already.
  void Ditch();
  bool Ditched() const { return ditched_; }

  void HandleGroundCheck();
  void HandleInput();
  void HandleInvoks();
  void HandleEngine();
  void HeliHover();
  void HeliMovement();
  void HeliTilt();

  void OnWake();
  void OnFirstActivated();
  void OnFrame();
  void OnPhysicsStep();
  void OnContact(const Contact& contact);

  // What the level flow reads and the HUD's engine toggle drives.
  bool IsGrounded() const override { return isGrounded; }
  bool HasCrashed() const override { return hasCrashed; }
  // Falling freely from here, the speed at touchdown would pass the crash speed (the height ray counts from the
  // node's origin, so the last metre or two are a margin).
  bool TouchdownMayCrash() const override;
  Node* RopeTop() const override { return attachmentPoint_2.Get(); }
  Node* RopeHook() const override { return attachmentPoint.Get(); }
  // The engine toggle: the switch, then the ramp and the engine sound.
  void SwitchEngine(bool on) override;

  // Read-only views of the private state, for gauges, tools and tests.
  Vec2 GetMovement() const { return Movement; }
  Vec2 GetTilting() const { return Tilting; }
  float Turning() const { return turning; }
  float SoundPitch() const { return soundPitch_; }
  RigidBody* Body() const { return heliRigid; }
  // False when the model was rejected at load (a missing reference or a bad field); it then does nothing.
  bool Valid() const { return valid_; }

 private:
  float ReadAxis(const char* name) const;

  RigidBody* heliRigid = nullptr;
  Vec2 Movement{0.0f};
  Vec2 Tilting{0.0f};  // x roll, y pitch, degrees
  float turning = 0.0f;
  bool isFirstTime = false;
  float soundPitch_ = 0.3f;
  bool valid_ = true;
  bool ditched_ = false;  // the crash was a ditching in the water
};

}  // namespace sky
