// Autopilot: flies a HeliMainEngine the way a player does, through the four flight axes (forced values of the
// input system) and the engine toggle only. Commands queue and run in order, one step per frame (OnFrame,
// before the flight model reads the axes). Used by the headless flight tests, the envelope measurement and
// level QA.
//
// Flight facts it relies on: with the engine on there is no gravity; lift is engine power x (1 - height /
// effectiveHeight), so any positive power climbs and height is held by keeping the power near 0. The power
// is moved only by the throttle buttons (and the model's own pull towards 10, or 100 with the stick forward),
// so the height hold presses "throttle" and "deThrottle" as a player taps them, with some hysteresis. While
// grounded (height ray under 5 m) only "throttle" works, so a descent reaches that band with the power at or
// below 0 and the helicopter settles on the ground by itself.
//
// The engine is switched through the HUD's engine toggle when a HUD is live (as a player taps it), else
// straight on the flight model; at most once per take-off and once per landing.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

namespace sky {

class HeliMainEngine;

class Autopilot : public Component {
 public:
  static constexpr int RunOrder = -20;
  static constexpr float kDefaultClearance = 25.0f;  // metres above the ground when no height is given

  Ref<HeliMainEngine> heli;       // the helicopter flown; empty: the one on this node
  float cruiseSpeed = 15.0f;      // m/s towards a point, kept below the crash speed
  float arriveRadius = 1.5f;      // metres: a point is reached inside this
  float passRadius = 4.0f;        // metres: a point flown through is passed inside this
  float headingTolerance = 3.0f;  // degrees: a heading is reached inside this
  float minClearance = 12.0f;     // metres: never held lower than this over the ground below or ahead
  float climbRate = 5.0f;         // m/s asked for at most going up
  float sinkRate = 4.0f;          // m/s asked for at most going down (1.5 in the last metres)

  static void Reflect(auto& r) {
    r.Field("heli", &Autopilot::heli);
    r.Field("cruiseSpeed", &Autopilot::cruiseSpeed).Range(1, 19);
    r.Field("arriveRadius", &Autopilot::arriveRadius).Min(0.1);
    r.Field("passRadius", &Autopilot::passRadius).Min(0.5);
    r.Field("headingTolerance", &Autopilot::headingTolerance).Min(0.1);
    r.Field("minClearance", &Autopilot::minClearance).Min(0);
    r.Field("climbRate", &Autopilot::climbRate).Range(0.5, 15);
    r.Field("sinkRate", &Autopilot::sinkRate).Range(0.5, 10);
  }

  // Engine on (once, through the toggle) and climb to the world height (below 0: kDefaultClearance over
  // the ground); done once holding it.
  void TakeOff(float worldHeight = -1.0f);
  // Hold the spot and the heading for `seconds`, at the world height (below 0: the height held so far).
  void Hover(float seconds, float worldHeight = -1.0f);
  // Fly to (x, z) of the point and stop over it, then hold it for `seconds`.
  void HoverOver(Vec3 point, float worldHeight, float seconds);
  void TurnTo(float headingDegrees);
  // Turn towards (x, z) of the point and fly there, stopping over it, at the world height (below 0: the
  // height held so far).
  void FlyTo(Vec3 point, float worldHeight = -1.0f);
  // Fly through the point (its y is the world height) without stopping: rings, flags, stars.
  void FlyThrough(Vec3 point);
  void FlyRoute(const std::vector<Vec3>& points);
  // Fly over the spot, descend onto it with the engine on and settle; with engineOff, then switch it off.
  void Land(Vec3 spot, bool engineOff = false);
  // The sling and the spray are HUD buttons: a caller taps them once the autopilot holds the spot.

  bool Idle() const { return commands_.empty(); }
  // Name of the running command ("TakeOff", "Hover", "TurnTo", "FlyTo", "FlyThrough", "Land"), or empty.
  std::string Current() const;
  void Clear();
  // The world height the vertical control holds (after the ground clearance), for tests and QA.
  float HoldHeight() const { return hold_; }
  // Engine toggles this autopilot made, and frames it pressed each throttle button (a player's effort).
  int EngineSwitches() const { return engineSwitches_; }
  int ThrottlePresses() const { return presses_; }

  void OnFrame();
  void OnDisabled();

 private:
  enum class Kind { TakeOff, Hover, TurnTo, FlyTo, FlyThrough, Land };
  struct Command {
    Kind kind;
    Vec3 point{0.0f};
    float value = 0.0f;    // heading or seconds
    float height = -1.0f;  // world height, or below 0 for the held one
    float elapsed = 0.0f;
    float still = 0.0f;    // seconds settled (landing)
    bool begun = false;
    bool flag = false;     // Land: switch the engine off once down
    bool arrived = false;  // HoverOver: over the point, counting seconds
  };

  static constexpr const char* kAxes[] = {"Horizontal", "Vertical", "throttle", "deThrottle"};
  HeliMainEngine* Target();
  void ReleaseAxes();  // hands the axes back to the player's controls
  void SetEngine(HeliMainEngine& h, bool on);
  // Ground height under a world point (x, z), or the fallback when no ground is found.
  float GroundAt(HeliMainEngine& h, Vec3 point, float fallback) const;
  // Stick commands for a heading and for a forward speed; both damped by the current rates.
  float YawStick(HeliMainEngine& h, float headingDegrees) const;
  float SpeedStick(HeliMainEngine& h, float wantedForwardSpeed) const;
  // Presses the throttle buttons to reach the wanted vertical speed (m/s, up positive).
  void Climb(HeliMainEngine& h, float wantedVerticalSpeed);
  // Holds the world height `hold_` (raised to the clearance over the ground below and ahead).
  void HoldHeight(HeliMainEngine& h);
  // Keeps the spot under the helicopter; returns the flat distance to it.
  float KeepOver(HeliMainEngine& h, Vec3 spot, float maxSpeed);
  bool Step(HeliMainEngine& h, Command& c);

  std::deque<Command> commands_;
  bool flying_ = false;  // the axes are forced by this autopilot
  float hold_ = 0.0f;
  bool holdSet_ = false;
  int pressing_ = 0;     // +1 throttle held, -1 de-throttle held, 0 none (hysteresis)
  int engineSwitches_ = 0;
  int presses_ = 0;
  float throttle_ = 0.0f, deThrottle_ = 0.0f;
};

}  // namespace sky
