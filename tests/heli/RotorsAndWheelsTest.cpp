/*
 * Checks the helicopter's moving parts apart from its flight: how the rotors spin, how the model's
 * wobble fades in and out, the noise behind that wobble, and the motor torque of the wheels. Each
 * simulated case loads its own small scene and runs a first frame, in which the components take
 * their starting state, before it sets speeds or starts a motion. Angles and fades are then
 * checked after a known number of frames or game seconds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "HeliTestScene.h"
#include "heli/AirplaneWheels.h"
#include "heli/BladeController.h"
#include "heli/BrownianMotionController.h"
#include "heli/HeliMainEngine.h"
#include "heli/RegisterHeliTypes.h"
#include "platform/anim/NoiseMotion.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/Node.h"
#include "support/Sim.h"

namespace sky {
namespace {

void RegisterAll(TypeRegistry& r) {
  RegisterPhysicsTypes(r);
  RegisterHeliTypes(r);
  r.Register<FakeLevel>("FakeLevel");
}

// The helicopter is yawed by 90 degrees while the rotor's local rotation is zero. Capturing world
// angles would give a length of 90 here instead of 0.
TEST(BladeController, CapturesItsLocalAnglesNotTheHelicoptersWorldAttitude) {
  Sim sim(RegisterAll);
  HeliSetup turned = At(1.5f);
  turned.yaw = 90;
  sim.LoadJson(HeliSceneJson(turned));
  sim.Frames(1);
  auto* rotor = sim.Get<BladeController>("Heli/MainRotor");
  EXPECT_NEAR(glm::length(rotor->CapturedRotation()), 0, 1e-3);
  // spinning keeps the rotor upright on the turned helicopter
  sim.Get<HeliMainEngine>("Heli")->SetEnginePower(4);
  // Power 4 gives the lowest blade speed, 1200 degrees per second or 20 per frame, so seven frames
  // turn the rotor by 140 degrees, well away from its start.
  sim.Frames(7);
  Vec3 up = rotor->GetTransform().Up();
  EXPECT_NEAR(up.y, 1, 1e-4);
}

// The angle wraps at a full turn and keeps its direction: 18 frames make 360, which becomes 0, and
// 20 frames make 400, which becomes 40, or -40 when inverse.
TEST(BladeController, SpinsBySpeedTimesFrameTimeAndWrapsKeepingTheSign) {
  struct Row {
    bool inverse;
    int frames;
    float angle;  // at 1200 deg/s, 20 degrees per 1/60 s frame
  };
  const Row rows[] = {
      {false, 1, 20}, {false, 17, 340}, {false, 18, 0}, {false, 20, 40},
      {true, 1, -20}, {true, 17, -340}, {true, 20, -40},
  };
  for (const Row& r : rows) {
    Sim sim(RegisterAll);
    sim.LoadJson(R"({"nodes": [{"name": "Rotor", "components": [{"type": "BladeController", "rotationAxis": "z"}]}]})");
    auto* rotor = sim.Get<BladeController>("Rotor");
    rotor->inverseRotation = r.inverse;
    sim.Frames(1);  // first activation; no speed yet, so no turn
    EXPECT_EQ(rotor->RotateDegree(), 0);
    // Set after the first frame, so the angle counts exactly r.frames steps.
    rotor->SetBladeSpeed(1200);
    sim.Frames(r.frames);
    EXPECT_NEAR(rotor->RotateDegree(), r.angle, 1e-2) << r.frames << (r.inverse ? " inverse" : "");
  }
}

// The spin angle is written over the chosen component and not added to it: x goes from 10 to 20,
// not to 30. The other two must keep the angles the rotor was loaded with.
TEST(BladeController, SpinAxisPicksTheEulerComponent) {
  struct Row {
    const char* axis;
    Vec3 expected;  // from (10, 50, 30): the spin angle (20 after 1/60 s at 1200 deg/s) replaces one component
  };
  const Row rows[] = {{"x", {20, 50, 30}}, {"y", {10, 20, 30}}, {"z", {10, 50, 20}}};
  for (const Row& r : rows) {
    Sim sim(RegisterAll);
    sim.LoadJson(fmt::format(R"({{"nodes": [{{"name": "Rotor", "transform": {{"rotation": [10, 50, 30]}},
        "components": [{{"type": "BladeController", "rotationAxis": "{}"}}]}}]}})",
                             r.axis));
    auto* rotor = sim.Get<BladeController>("Rotor");
    sim.Frames(1);
    rotor->SetBladeSpeed(1200);
    sim.Frames(1);
    Vec3 e = rotor->GetTransform().LocalEulerAngles();
    EXPECT_NEAR(e.x, r.expected.x, 0.05f) << r.axis;
    EXPECT_NEAR(e.y, r.expected.y, 0.05f) << r.axis;
    EXPECT_NEAR(e.z, r.expected.z, 0.05f) << r.axis;
  }
}

// The scene asks for frequencies of 1, but the controller sets them to 0 in the first frame and
// later fades up to its own 0.2, so the loaded values have no effect.
TEST(BrownianMotionController, FadesBothFrequenciesInAndOut) {
  Sim sim(RegisterAll);
  sim.LoadJson(R"({"nodes": [{"name": "Model", "components": [
      {"type": "NoiseMotion", "positionFrequency": 1, "rotationFrequency": 1},
      {"type": "BrownianMotionController"}]}]})");
  auto* motion = sim.Get<NoiseMotion>("Model");
  auto* fade = sim.Get<BrownianMotionController>("Model");
  sim.Frames(1);
  EXPECT_EQ(motion->positionFrequency, 0);  // no wobble until started
  EXPECT_EQ(motion->rotationFrequency, 0);
  Vec3 rest = motion->GetTransform().LocalPosition();
  sim.GameSeconds(1);
  // At zero frequency the noise must not shift the model at all, hence the exact comparison.
  EXPECT_EQ(motion->GetTransform().LocalPosition(), rest);
  fade->StartMotion();
  sim.GameSeconds(1.5);
  // Still on the way up at 1.5 s. The next wait brings the total to 3.1 s, by which time the fade
  // must have ended exactly at 0.2.
  EXPECT_GT(motion->positionFrequency, 0);
  EXPECT_LT(motion->positionFrequency, 0.2f);
  sim.GameSeconds(1.6);
  EXPECT_FLOAT_EQ(motion->positionFrequency, 0.2f);
  EXPECT_FLOAT_EQ(motion->rotationFrequency, 0.2f);
  EXPECT_NE(motion->GetTransform().LocalPosition(), rest);
  fade->StopMotion();
  // The way down is shorter: 1.1 s has to be enough to reach 0.
  sim.GameSeconds(1.1);
  EXPECT_FLOAT_EQ(motion->positionFrequency, 0);
  EXPECT_FLOAT_EQ(motion->rotationFrequency, 0);
}

// Samples t from 0 to 3.99 in steps of 0.01 with the second argument fixed.
TEST(NoiseMotion, NoiseIsSmoothBoundedAndRepeatable) {
  float last = NoiseMotion::Noise(0, 7);
  EXPECT_EQ(last, 0);
  for (int i = 1; i < 400; ++i) {
    float t = i * 0.01f;
    float n = NoiseMotion::Noise(t, 7);
    EXPECT_LE(std::abs(n), 1.0f);
    EXPECT_LT(std::abs(n - last), 0.1f);  // no jumps between close samples
    // Asking again for the same arguments must give the identical value, so the noise may not
    // depend on earlier calls.
    EXPECT_EQ(n, NoiseMotion::Noise(t, 7));
    last = n;
  }
  // The second argument selects a different curve, so motions given different values do not move
  // in step.
  EXPECT_NE(NoiseMotion::Noise(0.5f, 1), NoiseMotion::Noise(0.5f, 2));
}

TEST(AirplaneWheels, ClearsTheMotorTorqueWhenFirstActivated) {
  Sim sim(RegisterAll);
  sim.LoadJson(R"({"nodes": [{"name": "Plane", "components": [{"type": "RigidBody"}], "children": [
      {"name": "Wheel", "components": [{"type": "WheelCollider", "motorTorque": 50}, {"type": "AirplaneWheels"}]}]}]})");
  auto* wheel = sim.Get<WheelCollider>("Plane/Wheel");
  // Loading alone leaves the scene's torque in place; it is the first frame that clears it.
  EXPECT_EQ(wheel->motorTorque, 50);
  sim.Frames(1);
  EXPECT_EQ(wheel->motorTorque, 0);
}

}  // namespace
}  // namespace sky
