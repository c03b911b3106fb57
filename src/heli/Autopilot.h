// Autopilot: flies a HeliMainEngine the way a player does, through the four flight axes (forced values of
// the input system) and the engine switch only. Commands queue and run in order, one step per frame (OnFrame, before the
// flight model reads the axes). Used by the headless flight tests and by level QA.
//
// Flight facts it relies on: with the engine on there is no gravity and lift falls to 0 at the model's
// effectiveHeight, so the helicopter settles at that ceiling by itself; it descends only with the engine off.
#pragma once

#include <deque>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

namespace sky {

class HeliMainEngine;

class Autopilot : public Component {
 public:
  static constexpr int RunOrder = -20;

  Ref<HeliMainEngine> heli;      // the helicopter flown; empty: the one on this node
  float cruiseSpeed = 12.0f;     // m/s towards a point, kept below the crash speed
  float arriveRadius = 1.5f;     // metres: a point is reached inside this
  float headingTolerance = 3.0f; // degrees: a heading is reached inside this

  static void Reflect(auto& r) {
    r.Field("heli", &Autopilot::heli);
    r.Field("cruiseSpeed", &Autopilot::cruiseSpeed).Range(1, 19);
    r.Field("arriveRadius", &Autopilot::arriveRadius).Min(0.1);
    r.Field("headingTolerance", &Autopilot::headingTolerance).Min(0.1);
  }

  // Engine on, climb until settled at the ceiling.
  void TakeOff();
  // Hold position and heading; with a height below the ceiling, hold that height by the engine switch.
  void Hover(float seconds, float worldHeight = -1.0f);
  void TurnTo(float headingDegrees);
  // Turn towards the point (x, z) and fly there, stopping over it.
  void FlyTo(Vec3 point);
  // Stop over the spot, engine off, steer onto it while sinking, until landed and still.
  void Land(Vec3 spot);

  bool Idle() const { return commands_.empty(); }
  // Name of the running command ("TakeOff", "Hover", "TurnTo", "FlyTo", "Land"), or empty.
  std::string Current() const;
  void Clear();

  void OnFrame();
  void OnDisabled();

 private:
  enum class Kind { TakeOff, Hover, TurnTo, FlyTo, Land };
  struct Command {
    Kind kind;
    Vec3 point{0.0f};
    float value = 0.0f;   // heading or seconds
    float height = -1.0f; // hover height, or -1 for the ceiling
    float elapsed = 0.0f;
    bool begun = false;
  };

  static constexpr const char* kAxes[] = {"Horizontal", "Vertical", "throttle", "deThrottle"};
  HeliMainEngine* Target();
  void ReleaseAxes();  // hands the axes back to the player's controls
  void SetEngine(HeliMainEngine& h, bool on);
  // Stick commands for a heading and for a forward speed; both damped by the current rates.
  float YawStick(HeliMainEngine& h, float headingDegrees) const;
  float SpeedStick(HeliMainEngine& h, float wantedForwardSpeed) const;
  bool Step(HeliMainEngine& h, Command& c);

  std::deque<Command> commands_;
  bool flying_ = false;  // the axes are forced by this autopilot
};

}  // namespace sky
