#include <gtest/gtest.h>

#include <cmath>

#include "heli/BladeController.h"
#include "heli/RegisterHeliTypes.h"
#include "objectives/RegisterObjectiveTypes.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Transform.h"
#include "support/Sim.h"

namespace sky {
namespace {

TEST(AirplaneAI, ClosesInOnItsTargetInGameTimeAndHoldsAtTheDesiredDistance) {
  Sim sim(RegisterObjectiveTypes);
  sim.LoadJson(R"({"nodes": [
    {"id": 1, "name": "Target", "transform": {"position": [200, 50, 0]}},
    {"name": "Plane", "components": [{"type": "AirplaneAI", "target": {"ref": 1}, "speed": 20,
      "desiredDistance": 30}]},
    {"name": "Idle", "components": [{"type": "AirplaneAI"}]}
  ]})");
  sim.GameSeconds(2.0);
  Transform& plane = sim.Find("Plane")->GetTransform();
  EXPECT_NEAR(glm::length(plane.Position()), 40.0f, 1.0f);
  sim.GameSeconds(15.0);
  // It stops at the desired distance and faces the target.
  const glm::vec3 d = sim.Find("Target")->GetTransform().Position() - plane.Position();
  EXPECT_NEAR(glm::length(d), 30.0f, 0.5f);
  const glm::vec3 f = plane.Forward();
  EXPECT_NEAR(std::atan2(f.x, f.z), std::atan2(d.x, d.z), 0.02f);
  // Without a target it stands still.
  EXPECT_EQ(sim.Find("Idle")->GetTransform().Position(), glm::vec3(0));
}

// A traffic plane as the levels build it: the body drawn from plane_prop.glb, the propeller template at its nose.
// The propeller turns on its own (no flight model writes its speed) while the plane rides and turns.
TEST(TrafficPropeller, TurnsAtTheNoseOfThePropPlaneWithoutAFlightModel) {
  Sim sim([](TypeRegistry& r) {
    RegisterObjectiveTypes(r);
    RegisterHeliTypes(r);
    RegisterRenderTypes(r);
  });
  sim.LoadJson(R"({"nodes": [
    {"name": "Aircraft", "transform": {"position": [0, 100, 0], "rotation": [0, 90, 0]},
     "components": [{"type": "CivilianJet"}, {"type": "MeshRenderer", "mesh": "plane_prop.glb#Body"}],
     "children": [{"template": "traffic/Propeller", "name": "Propeller"}]}
  ]})");
  Node* propeller = sim.Find("Aircraft/Propeller");
  ASSERT_NE(propeller, nullptr);
  ASSERT_NE(propeller->Get<MeshRenderer>(), nullptr);
  EXPECT_FALSE(propeller->Get<MeshRenderer>()->Parts().empty());
  EXPECT_FALSE(sim.Find("Aircraft")->Get<MeshRenderer>()->Parts().empty());
  // At the nose: ahead of the plane along its heading (+X after the 90 degree yaw).
  const glm::vec3 nose = propeller->GetTransform().Position() - glm::vec3(0, 100, 0);
  EXPECT_GT(nose.x, 3.0f);
  EXPECT_NEAR(nose.z, 0.0f, 0.01f);
  const BladeController* blades = propeller->Get<BladeController>();
  ASSERT_NE(blades, nullptr);
  sim.Frames(1);
  EXPECT_FLOAT_EQ(blades->BladeSpeed(), 2400.0f);
  // About its own Z axis only, and on through whole turns: 2400 degrees a second is 40 per frame at 60 frames.
  const float before = blades->RotateDegree();
  sim.Frames(3);
  EXPECT_NEAR(std::fmod(blades->RotateDegree() - before + 360.0f, 360.0f), 120.0f, 0.5f);
  const glm::vec3 axis = propeller->GetTransform().Forward();
  EXPECT_NEAR(axis.x, 1.0f, 1e-3f);  // the spin axis stays the plane's nose
}

}  // namespace
}  // namespace sky
