#include "heli/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "core/ServiceSlot.h"
#include "heli/HeliMainEngine.h"
#include "level/LevelHud.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Node.h"

namespace sky {

namespace {

float WrapDegrees(float d) {
  d = std::fmod(d + 180.0f, 360.0f);
  if (d < 0) d += 360.0f;
  return d - 180.0f;
}

float HeadingTo(Vec3 from, Vec3 to) { return glm::degrees(std::atan2(to.x - from.x, to.z - from.z)); }

float Flat(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

float SpeedGain(float gap) { return std::clamp(gap * 0.25f, -1.0f, 1.0f); }

constexpr float kBraking = 1.2f;      // m/s^2 the approach plans to slow down with
constexpr float kPowerBand = 1.0f;    // engine power either side of the need before a button is pressed
constexpr float kLandingBias = 0.8f;  // power below the need in the last metres, so it settles pressed down
constexpr float kSettled = 0.5f;      // seconds still on the ground before a landing counts

}  // namespace

void Autopilot::TakeOff(float worldHeight) {
  Command c{Kind::TakeOff};
  c.height = worldHeight;
  commands_.push_back(c);
}
void Autopilot::Hover(float seconds, float worldHeight) {
  Command c{Kind::Hover};
  c.value = seconds;
  c.height = worldHeight;
  commands_.push_back(c);
}
void Autopilot::HoverOver(Vec3 point, float worldHeight, float seconds) {
  FlyTo(point, worldHeight);
  Hover(seconds, worldHeight);
}
void Autopilot::TurnTo(float headingDegrees) {
  Command c{Kind::TurnTo};
  c.value = headingDegrees;
  commands_.push_back(c);
}
void Autopilot::FlyTo(Vec3 point, float worldHeight) {
  Command c{Kind::FlyTo};
  c.point = point;
  c.height = worldHeight;
  commands_.push_back(c);
}
void Autopilot::FlyThrough(Vec3 point) {
  Command c{Kind::FlyThrough};
  c.point = point;
  c.height = point.y;
  commands_.push_back(c);
}
void Autopilot::FlyRoute(const std::vector<Vec3>& points) {
  for (Vec3 p : points) FlyThrough(p);
}
void Autopilot::Land(Vec3 spot, bool engineOff) {
  Command c{Kind::Land};
  c.point = spot;
  c.flag = engineOff;
  commands_.push_back(c);
}
void Autopilot::Clear() { commands_.clear(); }

std::string Autopilot::Current() const {
  if (commands_.empty()) return {};
  switch (commands_.front().kind) {
    case Kind::TakeOff: return "TakeOff";
    case Kind::Hover: return "Hover";
    case Kind::TurnTo: return "TurnTo";
    case Kind::FlyTo: return "FlyTo";
    case Kind::FlyThrough: return "FlyThrough";
    case Kind::Land: return "Land";
  }
  return {};
}

HeliMainEngine* Autopilot::Target() {
  if (auto* h = heli.Get()) return h;
  return GetNode().Get<HeliMainEngine>();
}

// As a player taps the HUD's engine toggle; without a HUD (flight tests) the toggle's handler is called
// directly.
void Autopilot::SetEngine(HeliMainEngine& h, bool on) {
  if (h.isEngine == on) return;
  ++engineSwitches_;
  if (LevelHud* hud = ServiceSlot<LevelHud>::Get()) hud->SetEngineToggle(on);
  if (h.isEngine != on) h.SwitchEngine(on);
}

void Autopilot::ReleaseAxes() {
  if (auto* input = GetEngine().FindSystem<InputSystem>())
    for (const char* axis : kAxes) input->State().ClearAxis(axis);
  pressing_ = 0;
}

float Autopilot::GroundAt(HeliMainEngine& h, Vec3 point, float fallback) const {
  constexpr float kTop = 3000.0f;
  auto hit = PhysicsSystem::Of(GetEngine())
                 .Raycast(h.GetNode().GetScene(), Vec3(point.x, kTop, point.z), Vec3(0, -1, 0), 2 * kTop,
                          static_cast<uint32_t>(h.groundLayer), false, h.Body());
  return hit ? hit->point.y : fallback;
}

float Autopilot::YawStick(HeliMainEngine& h, float headingDegrees) const {
  float error = WrapDegrees(headingDegrees - h.GetTransform().EulerAngles().y);
  float rate = glm::degrees(h.Body()->AngularVelocity().y);
  return std::clamp(error * 0.05f - rate * 0.08f, -1.0f, 1.0f);
}

float Autopilot::SpeedStick(HeliMainEngine& h, float wanted) const {
  float forward = glm::dot(h.Body()->Velocity(), h.GetTransform().Forward());
  return SpeedGain(wanted - forward);
}

// The vertical acceleration is power x lift along the tilted up axis, plus the forward thrust's share, less
// drag; the power that gives the wanted acceleration is the need, and the buttons move the power towards it.
void Autopilot::Climb(HeliMainEngine& h, float wanted) {
  RigidBody& body = *h.Body();
  Transform& t = h.GetTransform();
  float vy = body.Velocity().y;
  float lift = 1.0f - std::clamp(t.Position().y / h.effectiveHeight, 0.0f, 1.0f);
  float along = std::max(0.05f, lift * t.Up().y);
  float thrust = 0.0f;
  if (h.GetMovement().y > 0) thrust = t.Forward().y * h.ForwardForce * h.GetMovement().y;
  float accel = std::clamp(1.5f * (wanted - vy), -4.0f, 4.0f);
  float need = (accel + body.drag * vy - thrust) / along;
  // Entering the grounded band the power freezes (de-throttle stops working), so it must be below 0 there.
  bool settling = h.distanceToGround < 2 * HeliMainEngine::kGroundedBelow && wanted < 0;
  if (settling) need = std::min(need, 0.0f) - kLandingBias;
  float power = h.enginePower;
  if (pressing_ < 0 && power <= need) pressing_ = 0;
  if (pressing_ > 0 && power >= need) pressing_ = 0;
  if (pressing_ == 0) {
    // De-throttle does nothing on the ground, so it is not pressed there.
    if (power > need + (settling ? 0.0f : kPowerBand) && !h.isGrounded) pressing_ = -1, ++presses_;
    else if (power < need - kPowerBand) pressing_ = 1, ++presses_;
  }
  if (h.isGrounded && pressing_ < 0) pressing_ = 0;
  throttle_ = pressing_ > 0 ? 1.0f : 0.0f;
  deThrottle_ = pressing_ < 0 ? 1.0f : 0.0f;
}

void Autopilot::HoldHeight(HeliMainEngine& h) {
  Transform& t = h.GetTransform();
  Vec3 at = t.Position();
  Vec3 v = h.Body()->Velocity();
  float below = GroundAt(h, at, at.y - h.distanceToGround);
  float ahead = GroundAt(h, at + Vec3(v.x, 0, v.z) * 3.0f, below);
  float target = std::max(hold_, std::max(below, ahead) + minClearance);
  target = std::min(target, h.effectiveHeight - 4.0f);
  Climb(h, std::clamp(0.6f * (target - at.y), -sinkRate, climbRate));
}

float Autopilot::KeepOver(HeliMainEngine& h, Vec3 spot, float maxSpeed) {
  auto& axes = GetEngine().System<InputSystem>();
  Transform& t = h.GetTransform();
  Vec3 at = t.Position();
  Vec3 off = spot - at;
  float drift = Flat(spot, at);
  axes.SetAxis("Horizontal", YawStick(h, drift > 3.0f ? HeadingTo(at, spot) : t.EulerAngles().y));
  float along = glm::dot(Vec3(off.x, 0, off.z), t.Forward());
  axes.SetAxis("Vertical", SpeedStick(h, std::clamp(along * 0.4f, -maxSpeed, maxSpeed)));
  return drift;
}

void Autopilot::OnFrame() {
  auto& axes = GetEngine().System<InputSystem>();
  HeliMainEngine* h = Target();
  if (!h || !h->Body() || commands_.empty() || h->hasCrashed) {
    if (flying_) ReleaseAxes();
    flying_ = false;
    return;
  }
  flying_ = true;
  if (!holdSet_) hold_ = h->GetTransform().Position().y, holdSet_ = true;
  throttle_ = deThrottle_ = 0.0f;
  float dt = GetEngine().GetTime().DeltaTime();
  Command& c = commands_.front();
  bool done = Step(*h, c);
  axes.SetAxis("throttle", throttle_);
  axes.SetAxis("deThrottle", deThrottle_);
  c.begun = true;
  c.elapsed += dt;
  if (done) {
    commands_.pop_front();
    if (commands_.empty()) ReleaseAxes(), flying_ = false;
  }
}

void Autopilot::OnDisabled() {
  if (flying_) ReleaseAxes();
  flying_ = false;
}

bool Autopilot::Step(HeliMainEngine& h, Command& c) {
  auto& axes = GetEngine().System<InputSystem>();
  RigidBody& body = *h.Body();
  Transform& t = h.GetTransform();
  Vec3 at = t.Position();
  Vec3 v = body.Velocity();
  float heading = t.EulerAngles().y;
  if (!c.begun) {
    if (c.kind == Kind::Hover || c.kind == Kind::TakeOff) c.point = at;
    if (c.kind == Kind::TakeOff && c.height < 0) c.height = GroundAt(h, at, at.y) + kDefaultClearance;
    if (c.height >= 0) hold_ = c.height;
  }
  // Every command flies; only a landing may leave the engine off.
  if (c.kind != Kind::Land || !c.arrived) SetEngine(h, true);

  switch (c.kind) {
    case Kind::TakeOff: {
      KeepOver(h, c.point, 1.0f);
      if (h.isGrounded) {
        pressing_ = 1;
        throttle_ = 1.0f;
        return false;
      }
      HoldHeight(h);
      return std::abs(at.y - std::min(hold_, h.effectiveHeight - 4.0f)) < 1.5f && std::abs(v.y) < 0.5f;
    }
    case Kind::Hover: {
      KeepOver(h, c.point, 3.0f);
      HoldHeight(h);
      return c.elapsed >= c.value;
    }
    case Kind::TurnTo: {
      axes.SetAxis("Horizontal", YawStick(h, c.value));
      axes.SetAxis("Vertical", SpeedStick(h, 0));
      HoldHeight(h);
      float error = std::abs(WrapDegrees(c.value - heading));
      return error < headingTolerance && std::abs(body.AngularVelocity().y) < 0.05f;
    }
    case Kind::FlyTo:
    case Kind::FlyThrough: {
      bool through = c.kind == Kind::FlyThrough;
      float distance = Flat(c.point, at);
      float want = HeadingTo(at, c.point);
      float error = std::abs(WrapDegrees(want - heading));
      float radius = through ? passRadius : arriveRadius;
      axes.SetAxis("Horizontal", distance > radius ? YawStick(h, want) : YawStick(h, heading));
      // Speed that can still stop in time (or, passing through, turn in time), none while facing away, and
      // less while the height is still far off.
      float speed = cruiseSpeed;
      if (!through) speed = std::min(speed, std::sqrt(2.0f * kBraking * std::max(0.0f, distance - 0.5f)));
      if (through) speed *= std::clamp(1.0f - std::abs(hold_ - at.y) / 20.0f, 0.3f, 1.0f);
      if (error > 25.0f) speed = 0;
      else if (through && distance < 30.0f) speed *= std::clamp(1.0f - error / 25.0f, 0.3f, 1.0f);
      Vec3 toPoint = glm::normalize(Vec3(c.point.x - at.x, 0, c.point.z - at.z) + Vec3(1e-6f));
      float along = glm::dot(Vec3(v.x, 0, v.z), toPoint);
      axes.SetAxis("Vertical", distance > radius ? SpeedStick(h, speed) : SpeedGain(-along));
      // Near a low point the clearance gives way to the point's own height.
      float clearance = minClearance;
      if (through && distance < 80.0f)
        minClearance = std::min(minClearance, std::max(2.0f, c.point.y - GroundAt(h, c.point, c.point.y) - 1));
      HoldHeight(h);
      minClearance = clearance;
      if (through) return distance <= radius;
      return distance <= radius && glm::length(Vec2(v.x, v.z)) < 0.5f;
    }
    case Kind::Land: {
      float distance = Flat(c.point, at);
      float flatSpeed = glm::length(Vec2(v.x, v.z));
      if (!c.arrived && (distance > arriveRadius || flatSpeed > 0.5f) && !h.isGrounded) {
        // Still on the way or settling over the spot, at the height held so far.
        if (distance > 8.0f) {
          float want = HeadingTo(at, c.point);
          float error = std::abs(WrapDegrees(want - heading));
          axes.SetAxis("Horizontal", YawStick(h, want));
          float speed = std::min(cruiseSpeed, std::sqrt(2.0f * kBraking * std::max(0.0f, distance - 0.5f)));
          axes.SetAxis("Vertical", SpeedStick(h, error > 25.0f ? 0.0f : speed));
        } else {
          KeepOver(h, c.point, 2.0f);
        }
        HoldHeight(h);
        return false;
      }
      // Over the spot: sink onto it, steering until the last metres, then the stick neutral so the values
      // the model keeps on the ground are neutral too.
      bool low = h.distanceToGround < 8.0f;
      if (low) {
        axes.SetAxis("Horizontal", 0.0f);
        axes.SetAxis("Vertical", 0.0f);
      } else {
        KeepOver(h, c.point, 2.0f);
      }
      float sink = std::clamp(0.5f * (h.distanceToGround - 1.5f), 1.0f, sinkRate);
      Climb(h, -sink);
      if (h.isGrounded && glm::length(v) < 0.3f) c.still += GetEngine().GetTime().DeltaTime();
      else c.still = 0;
      if (c.still < kSettled) return false;
      c.arrived = true;
      hold_ = at.y;
      if (c.flag) SetEngine(h, false);
      return true;
    }
  }
  return true;
}

}  // namespace sky
