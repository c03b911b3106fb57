// A crate on the sling set down hard on the island's bare ground while the helicopter rocks above it: it comes
// to rest on the ground. (Its orientation used to be set each frame, a teleport of the body that let the
// terrain lose it: it sank through the island and the sling job could no longer be finished.)
#include <cmath>

#include <gtest/gtest.h>

#include "app/RegisterAllTypes.h"
#include "objectives/CargoAttachment.h"
#include "platform/physics/RigidBody.h"
#include "support/Sim.h"

namespace sky::test {
namespace {

TEST(SlingOnTheGround, ACrateLoweredOntoBareTerrainWhileTheSlingRocksRestsOnIt) {
  Sim sim{RegisterAllTypes};
  // South of the town, grass where the terrain used to let a rocked crate through; the helicopter stands in for
  // the player's as a kinematic body whose sling point pitches and rolls as a flown one does.
  sim.engine().LoadSceneJson(R"({"name": "S", "nodes": [
    {"name": "World", "template": "world/GameWorld"},
    {"id": 1, "name": "Heli", "transform": {"position": [490, 24, -600]}, "components": [
      {"type": "RigidBody", "isKinematic": true, "useGravity": false}],
     "children": [
      {"id": 2, "name": "SlingPoint", "transform": {"position": [0, -0.7, 0]}},
      {"name": "Sling", "components": [{"type": "CargoAttachment", "cargo": {"ref": 3}, "attachmentPoint": {"ref": 2}}]}]},
    {"id": 3, "name": "Crate", "template": "objectives/CargoCrate", "transform": {"position": [490, 16, -600]}}
  ]})", "S", LoadMode::Additive, "sling.json");
  sim.Frames(2);
  auto* sling = sim.Get<CargoAttachment>("Heli/Sling");
  Node* heli = sim.Find("Heli");
  Node* point = sim.Find("Heli/SlingPoint");
  Node* crate = sim.Find("Crate");
  ASSERT_TRUE(sling && heli && point && crate);
  sling->AttachCargo();
  ASSERT_TRUE(sling->IsCargoAttached());

  // Down at 4 m/s until the helicopter is 3 m over the ground, rocking a few degrees, then a hover.
  const float ground = 9.9f;
  for (int f = 0; f < 60 * 8; ++f) {
    Vec3 at = heli->GetTransform().Position();
    at.y = std::max(ground + 3.0f, at.y - 4.0f / 60.0f);
    heli->GetTransform().SetPosition(at);
    point->GetTransform().SetLocalRotation(Quat(glm::radians(Vec3(8.0f * std::sin(f * 0.2f), 0.0f, 4.0f))));
    sim.Frames(1);
  }
  const float y = crate->GetTransform().Position().y;
  EXPECT_GT(y, ground - 0.3f) << "the crate went into the ground";
  EXPECT_LT(y, ground + 1.0f) << "the crate is not on the ground";
  // Still turned with the sling point.
  EXPECT_GT(std::abs(glm::dot(crate->GetTransform().Rotation(), point->GetTransform().Rotation())), 0.99f);
}

}  // namespace
}  // namespace sky::test
