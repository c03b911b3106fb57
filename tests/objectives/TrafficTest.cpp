#include <gtest/gtest.h>

#include <cmath>

#include "objectives/RegisterObjectiveTypes.h"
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

}  // namespace
}  // namespace sky
