#include "heli/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "heli/HeliMainEngine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/engine/Engine.h"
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

}  // namespace

void Autopilot::TakeOff() { commands_.push_back({Kind::TakeOff}); }
void Autopilot::Hover(float seconds, float worldHeight) {
  Command c{Kind::Hover};
  c.value = seconds;
  c.height = worldHeight;
  commands_.push_back(c);
}
void Autopilot::TurnTo(float headingDegrees) {
  Command c{Kind::TurnTo};
  c.value = headingDegrees;
  commands_.push_back(c);
}
void Autopilot::FlyTo(Vec3 point) {
  Command c{Kind::FlyTo};
  c.point = point;
  commands_.push_back(c);
}
void Autopilot::Land(Vec3 spot) {
  Command c{Kind::Land};
  c.point = spot;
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
    case Kind::Land: return "Land";
  }
  return {};
}

HeliMainEngine* Autopilot::Target() {
  if (auto* h = heli.Get()) return h;
  return GetNode().Get<HeliMainEngine>();
}

// Through the HUD's engine toggle, as a player switches it.
void Autopilot::SetEngine(HeliMainEngine& h, bool on) {
  if (h.isEngine != on) h.SwitchEngine(on);
}

void Autopilot::ReleaseAxes() {
  if (auto* input = GetEngine().FindSystem<InputSystem>())
    for (const char* axis : kAxes) input->State().ClearAxis(axis);
}

float Autopilot::YawStick(HeliMainEngine& h, float headingDegrees) const {
  float error = WrapDegrees(headingDegrees - h.GetTransform().EulerAngles().y);
  float rate = glm::degrees(h.Body()->AngularVelocity().y);
  return std::clamp(error * 0.05f - rate * 0.08f, -1.0f, 1.0f);
}

float SpeedGain(float gap) { return std::clamp(gap * 0.25f, -1.0f, 1.0f); }

float Autopilot::SpeedStick(HeliMainEngine& h, float wanted) const {
  float forward = glm::dot(h.Body()->Velocity(), h.GetTransform().Forward());
  return SpeedGain(wanted - forward);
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
  axes.SetAxis("throttle", 0);
  axes.SetAxis("deThrottle", 0);
  float dt = GetEngine().GetTime().DeltaTime();
  Command& c = commands_.front();
  bool done = Step(*h, c);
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
  Vec3 at = h.GetTransform().Position();
  Vec3 v = body.Velocity();
  float heading = h.GetTransform().EulerAngles().y;
  if (!c.begun) c.point = c.kind == Kind::Hover || c.kind == Kind::TakeOff ? at : c.point;

  switch (c.kind) {
    case Kind::TakeOff: {
      SetEngine(h, true);
      axes.SetAxis("Horizontal", 0);
      axes.SetAxis("Vertical", 0);
      // Settled: near the ceiling and hardly moving up or down.
      bool settled = !h.isGrounded && at.y > h.effectiveHeight - 1.0f && std::abs(v.y) < 0.2f;
      return settled;
    }
    case Kind::Hover: {
      // Hold the spot: face the drift and push against it.
      Vec3 off = c.point - at;
      float drift = Flat(c.point, at);
      axes.SetAxis("Horizontal", YawStick(h, drift > 2.0f ? HeadingTo(at, c.point) : heading));
      float along = glm::dot(Vec3(off.x, 0, off.z), h.GetTransform().Forward());
      axes.SetAxis("Vertical", SpeedStick(h, std::clamp(along * 0.4f, -3.0f, 3.0f)));
      if (c.height >= 0 && c.height < h.effectiveHeight - 1.0f) {
        // Below the ceiling the engine switch is the only way down: off when the climb would overshoot.
        float predicted = at.y + v.y * std::abs(v.y) / 2.0f;
        if (h.isEngine && predicted > c.height) SetEngine(h, false);
        else if (!h.isEngine && at.y + v.y * 0.8f < c.height) SetEngine(h, true);
      } else {
        SetEngine(h, true);
      }
      return c.elapsed >= c.value;
    }
    case Kind::TurnTo: {
      axes.SetAxis("Horizontal", YawStick(h, c.value));
      axes.SetAxis("Vertical", SpeedStick(h, 0));
      float error = std::abs(WrapDegrees(c.value - heading));
      return error < headingTolerance && std::abs(body.AngularVelocity().y) < 0.05f;
    }
    case Kind::FlyTo: {
      float distance = Flat(c.point, at);
      float want = HeadingTo(at, c.point);
      float error = std::abs(WrapDegrees(want - heading));
      axes.SetAxis("Horizontal", distance > arriveRadius ? YawStick(h, want) : YawStick(h, heading));
      // Speed that can still stop in time, and none while facing away.
      float speed = std::min(cruiseSpeed, std::sqrt(2.0f * 0.6f * std::max(0.0f, distance - 0.5f)));
      if (error > 25.0f) speed = 0;
      Vec3 toPoint = glm::normalize(Vec3(c.point.x - at.x, 0, c.point.z - at.z) + Vec3(1e-6f));
      float along = glm::dot(Vec3(v.x, 0, v.z), toPoint);
      axes.SetAxis("Vertical", distance > arriveRadius ? SpeedStick(h, speed) : SpeedGain(-along));
      return distance <= arriveRadius && glm::length(Vec2(v.x, v.z)) < 0.5f;
    }
    case Kind::Land: {
      float distance = Flat(c.point, at);
      Vec3 off = c.point - at;
      float along = glm::dot(Vec3(off.x, 0, off.z), h.GetTransform().Forward());
      float flatSpeed = glm::length(Vec2(v.x, v.z));
      if (h.isEngine && (distance > arriveRadius || flatSpeed > 0.5f)) {
        // Still settling over the spot: small corrections, heading kept.
        axes.SetAxis("Horizontal", YawStick(h, distance > 3.0f ? HeadingTo(at, c.point) : heading));
        axes.SetAxis("Vertical", SpeedStick(h, std::clamp(along * 0.4f, -2.0f, 2.0f)));
        return false;
      }
      SetEngine(h, false);
      // Sinking: keep over the spot until close to the ground, then leave the stick neutral so the values
      // held on the ground (the model keeps them) are neutral too.
      bool low = h.distanceToGround < 8.0f;
      axes.SetAxis("Horizontal", low ? 0.0f : YawStick(h, heading));
      axes.SetAxis("Vertical", low ? 0.0f : SpeedStick(h, std::clamp(along * 0.4f, -2.0f, 2.0f)));
      return h.isGrounded && glm::length(v) < 0.3f;
    }
  }
  return true;
}

}  // namespace sky
