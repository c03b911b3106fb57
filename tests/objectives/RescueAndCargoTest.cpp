#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "objectives/CargoAttachment.h"
#include "objectives/Civillian.h"
#include "objectives/RegisterObjectiveTypes.h"
#include "platform/base/Log.h"
#include "platform/cameras/RegisterCameraTypes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/physics/SpringJoint.h"
#include "platform/scene/Transform.h"
#include "support/Sim.h"
#include "RecordingObjectiveWorld.h"

namespace sky {
namespace {

void RegisterAll(TypeRegistry& r) {
  RegisterPhysicsTypes(r);
  RegisterCameraTypes(r);
  RegisterObjectiveTypes(r);
}

void ExpectNear(glm::vec3 a, glm::vec3 b, float tol) {
  EXPECT_NEAR(glm::distance(a, b), 0.0f, tol) << a.x << "," << a.y << "," << a.z;
}

// The helicopter hovers at (0, 30, 0) with its hook at rest; a civilian stands at (0, 0, 40).
constexpr const char* kRescue = R"({"nodes": [
  {"name": "Heli", "tag": "Player", "transform": {"position": [0, 30, 0]}, "components": [
    {"type": "RigidBody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [2, 2, 2]}],
   "children": [{"name": "Hook"}]},
  {"name": "Civilian", "transform": {"position": [0, 0, 40]},
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [20, 80, 20]},
                  {"type": "Civillian", "person": {"ref": 2}}],
   "children": [{"id": 2, "name": "Person", "transform": {"position": [0, 1, 0]},
                 "components": [{"type": "BoxCollider", "isTrigger": true}]},
                {"name": "Sign"}]}
]})";

struct RescueRig {
  Sim sim{RegisterAll};
  RecordingObjectiveWorld* world = nullptr;
  RescueRig() {
    auto w = std::make_unique<RecordingObjectiveWorld>();
    world = w.get();
    sim.engine().System<ObjectiveLinks>().Install(std::move(w));
    sim.LoadJson(kRescue);
    world->heli = Ref<Node>(sim.Find("Heli"));
    world->hook = Ref<Node>(sim.Find("Heli/Hook"));
    sim.Frames(2);
  }
};

TEST(Civillian, RescueTimelineInGameTime) {
  RescueRig rig;
  LogCapture log;
  Sim& sim = rig.sim;
  Node* person = sim.Find("Civilian/Person");
  sim.Find("Heli")->GetTransform().SetPosition({0, 30, 40});
  sim.Frames(2);
  const double entered = sim.time().GameTime();
  // Counted the moment the helicopter arrives, before any pull; the volume closes.
  EXPECT_EQ(rig.world->pickUps, 1);
  EXPECT_FALSE(sim.Get<BoxCollider>("Civilian")->Enabled());

  // The helicopter flies on; the pull still starts 5 s after the entry, wherever it is.
  sim.Find("Heli")->GetTransform().SetPosition({30, 30, 40});
  sim.GameSeconds(4.9);
  EXPECT_TRUE(sim.Find("Civilian/Sign")->ActiveSelf());
  EXPECT_FALSE(log.Contains(LogLevel::Info, "TriggerStay for 5 seconds."));
  sim.GameSeconds(entered + 5.1 - sim.time().GameTime());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "TriggerStay for 5 seconds."));
  EXPECT_FALSE(sim.Find("Civilian/Sign")->ActiveSelf());

  // One second into the pull the person is hooked on; by two the hook has reached the person's spot.
  sim.GameSeconds(entered + 6.2 - sim.time().GameTime());
  EXPECT_EQ(person->Parent(), sim.Find("Heli/Hook"));
  EXPECT_NE(std::find(rig.world->calls.begin(), rig.world->calls.end(), "anim Person hang"), rig.world->calls.end());
  sim.GameSeconds(entered + 7.2 - sim.time().GameTime());
  EXPECT_FALSE(person->Get<BoxCollider>()->Enabled());

  // Six seconds into the pull the civilian is gone and the person hangs hidden on the hook.
  sim.GameSeconds(entered + 11.2 - sim.time().GameTime());
  EXPECT_EQ(sim.Find("Civilian"), nullptr);
  EXPECT_FALSE(person->ActiveSelf());
  EXPECT_EQ(person->Parent(), sim.Find("Heli/Hook"));
  // Seven seconds in, the hook is back at rest.
  sim.GameSeconds(entered + 12.2 - sim.time().GameTime());
  ExpectNear(sim.Find("Heli/Hook")->GetTransform().LocalPosition(), {0, 0, 0}, 1e-3f);
  EXPECT_EQ(rig.world->pickUps, 1);
}

// A helicopter body with a sling point, a cargo crate below it and a sling on the helicopter.
constexpr const char* kCargo = R"({"nodes": [
  {"id": 1, "name": "Heli", "transform": {"position": [0, 20, 0]}, "components": [
    {"type": "RigidBody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [2, 1, 4]}],
   "children": [
     {"id": 2, "name": "SlingPoint", "transform": {"position": [0, -1, 0], "rotation": [0, 45, 0]}},
     {"name": "Sling", "components": [{"type": "CargoAttachment", "cargo": {"ref": 3}, "attachmentPoint": {"ref": 2}}]},
     {"name": "Empty", "components": [{"type": "CargoAttachment", "attachmentPoint": {"ref": 2}}]}]},
  {"id": 3, "name": "Crate", "transform": {"position": [0, 15, 0]}, "components": [
    {"type": "RigidBody", "mass": 50}, {"type": "BoxCollider", "size": [1, 1, 1]}]},
  {"id": 4, "name": "Loose", "children": [{"id": 5, "name": "LoosePoint"}]},
  {"name": "NoBody", "components": [{"type": "CargoAttachment", "cargo": {"ref": 3}, "attachmentPoint": {"ref": 5}}]}
]})";

TEST(CargoAttachment, TogglingAttachesWithTheSpringAndReleases) {
  Sim sim(RegisterAll);
  sim.LoadJson(kCargo);
  sim.Frames(1);
  auto* sling = sim.Get<CargoAttachment>("Heli/Sling");
  Node* crate = sim.Find("Crate");

  sling->ToggleCargoAttachment();
  ASSERT_TRUE(sling->IsCargoAttached());
  SpringJoint* joint = crate->Get<SpringJoint>();
  ASSERT_NE(joint, nullptr);
  EXPECT_EQ(joint->connectedBody.Get(), sim.Find("Heli")->Get<RigidBody>());
  EXPECT_EQ(joint->anchor, glm::vec3(0, 2, 0));
  EXPECT_FLOAT_EQ(joint->spring, 700.0f);
  EXPECT_FLOAT_EQ(joint->damper, 200.0f);
  // The spring pulls the crate's anchor, 2 m above its origin, towards the helicopter's origin; a 50 kg
  // crate hangs m·g/k = 0.7 m below that. The crate keeps the sling point's orientation.
  sim.GameSeconds(4.0);
  ExpectNear(crate->GetTransform().Position(), {0, 18.0f - 50 * 9.81f / 700, 0}, 0.15f);
  const float dot = glm::dot(crate->GetTransform().Rotation(), sim.Find("Heli/SlingPoint")->GetTransform().Rotation());
  EXPECT_GT(std::abs(dot), 0.999f);

  // The next press lets go: the crate falls.
  sling->ToggleCargoAttachment();
  EXPECT_FALSE(sling->IsCargoAttached());
  sim.Frames(1);
  EXPECT_EQ(crate->Get<SpringJoint>(), nullptr);
  sim.GameSeconds(1.0);
  EXPECT_LT(crate->GetTransform().Position().y, 15.0f);
}

TEST(CargoAttachment, NoCargoOrNoBodyToJoinAttachesNothing) {
  Sim sim(RegisterAll);
  LogCapture log;
  sim.LoadJson(kCargo);
  sim.Frames(1);
  auto* empty = sim.Get<CargoAttachment>("Heli/Empty");
  empty->ToggleCargoAttachment();
  EXPECT_FALSE(empty->IsCargoAttached());
  EXPECT_EQ(log.Count(LogLevel::Warn), 0);

  auto* noBody = sim.Get<CargoAttachment>("NoBody");
  noBody->ToggleCargoAttachment();
  EXPECT_FALSE(noBody->IsCargoAttached());
  EXPECT_EQ(sim.Find("Crate")->Get<SpringJoint>(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warn, "no rigid body"));
}

}  // namespace
}  // namespace sky
