#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "objectives/CargoAttachment.h"
#include "objectives/CargoTarget.h"
#include "objectives/Civillian.h"
#include "objectives/RegisterObjectiveTypes.h"
#include "objectives/SlingLoad.h"
#include "platform/base/Log.h"
#include "platform/cameras/RegisterCameraTypes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SpringJoint.h"
#include "platform/render/WaterSurface.h"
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

  // One second into the pull the person is hooked on; by two the hook has come down over the person.
  sim.GameSeconds(entered + 6.2 - sim.time().GameTime());
  EXPECT_EQ(person->Parent(), sim.Find("Heli/Hook"));
  EXPECT_NE(std::find(rig.world->calls.begin(), rig.world->calls.end(), "anim Person hang"), rig.world->calls.end());
  // The hook comes down over the person, to hang them under it: just before the reel starts the person is
  // still on their spot, hooked on.
  float closest = 1e9f;
  while (sim.time().GameTime() < entered + 7.2) {
    sim.Frames(1);
    closest = std::min(closest, glm::distance(person->GetTransform().Position(), {0, 1, 40}));
  }
  EXPECT_LT(closest, 0.1f);
  EXPECT_FALSE(person->Get<BoxCollider>()->Enabled());
  const Vec3 hang = Civillian::HangUnderHook();
  EXPECT_LT(hang.y, -2.0f);  // their origin is at their feet: a grown person's height under the hook
  EXPECT_EQ(glm::vec2(hang.x, hang.z), glm::vec2(0.0f));
  // Reeling in, they hang there under the hook all the way up.
  sim.GameSeconds(entered + 9.2 - sim.time().GameTime());
  ExpectNear(person->GetTransform().LocalPosition(), hang, 1e-3f);
  EXPECT_GT(person->GetTransform().Position().y, 3.0f);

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
  // The spring pulls the crate's anchor, 2 m above its origin, towards the sling point 1 m under the
  // helicopter's origin; a 50 kg crate hangs m·g/k = 0.7 m below that. The crate keeps the sling point's
  // orientation.
  sim.GameSeconds(4.0);
  ExpectNear(crate->GetTransform().Position(), {0, 17.0f - 50 * 9.81f / 700, 0}, 0.15f);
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

// The load hangs under the sling point wherever the model puts it (off the middle, on a turned helicopter),
// not under the body's origin.
TEST(CargoAttachment, TheLoadHangsFromTheSlingPointNotTheBodysOrigin) {
  Sim sim(RegisterAll);
  sim.LoadJson(R"({"nodes": [
    {"id": 1, "name": "Heli", "transform": {"position": [10, 20, -5], "rotation": [0, 90, 0]}, "components": [
      {"type": "RigidBody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [2, 1, 4]}],
     "children": [
       {"id": 2, "name": "SlingPoint", "transform": {"position": [0, -1.5, 2]}},
       {"name": "Sling", "components": [{"type": "CargoAttachment", "cargo": {"ref": 3}, "attachmentPoint": {"ref": 2}}]}]},
    {"id": 3, "name": "Crate", "transform": {"position": [12, 14, -5]}, "components": [
      {"type": "RigidBody", "mass": 50}, {"type": "BoxCollider", "size": [1, 1, 1]}]}
  ]})");
  sim.Frames(1);
  auto* sling = sim.Get<CargoAttachment>("Heli/Sling");
  sling->ToggleCargoAttachment();
  ASSERT_TRUE(sling->IsCargoAttached());
  Node* crate = sim.Find("Crate");
  ExpectNear(crate->Get<SpringJoint>()->connectedAnchor, {0, -1.5f, 2}, 1e-4f);
  // Turned a quarter to the right, the point 2 m ahead of the origin lies 2 m east of it, 1.5 m lower.
  const Vec3 point = sim.Find("Heli/SlingPoint")->GetTransform().Position();
  ExpectNear(point, {12, 18.5f, -5}, 1e-3f);
  sim.GameSeconds(6.0);
  ExpectNear(crate->GetTransform().Position(), point - Vec3(0, 2.0f + 50 * 9.81f / 700, 0), 0.15f);
}

// A helicopter whose sling has no cargo of its own, a load on the ground with its "press CARGO" hint, a drop
// target 40 m away with a gate behind it, and a crate the scene gives another sling.
constexpr const char* kLoads = R"({"nodes": [
  {"id": 1, "name": "Heli", "tag": "Player", "transform": {"position": [0, 30, 0]}, "components": [
    {"type": "RigidBody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [2, 1, 4]}],
   "children": [
     {"id": 2, "name": "SlingPoint", "transform": {"position": [0, -1, 0]}},
     {"name": "Sling", "components": [{"type": "CargoAttachment", "attachmentPoint": {"ref": 2}}]}]},
  {"id": 3, "name": "Load", "components": [
    {"type": "RigidBody", "mass": 50}, {"type": "BoxCollider", "size": [1.5, 1.5, 1.5], "center": [0, 0.75, 0]},
    {"type": "SlingLoad", "reach": 10, "sideReach": 4, "hint": {"ref": 4}}]},
  {"id": 4, "name": "Hint", "active": false},
  {"name": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
  {"name": "Target", "transform": {"position": [0, 0, 40]}, "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [10, 6, 10], "center": [0, 3, 0]},
    {"type": "CargoTarget", "load": {"ref": 3}, "nextCheckPoint": {"ref": 5}, "HUD": {"ref": 6}}]},
  {"id": 5, "name": "Gate", "active": false},
  {"id": 6, "name": "Marker"}
]})";

struct LoadRig {
  Sim sim{RegisterAll};
  RecordingObjectiveWorld* world = nullptr;
  LoadRig() {
    auto w = std::make_unique<RecordingObjectiveWorld>();
    world = w.get();
    sim.engine().System<ObjectiveLinks>().Install(std::move(w));
    sim.LoadJson(kLoads);
    world->heli = Ref<Node>(sim.Find("Heli"));
    sim.Frames(2);
  }
  CargoAttachment& sling() { return *sim.Get<CargoAttachment>("Heli/Sling"); }
  Node& load() { return *sim.Find("Load"); }
  void HeliAt(Vec3 p) {
    sim.Find("Heli")->GetTransform().SetPosition(p);
    sim.Frames(1);
  }
};

// The load offers itself to the sling only while the sling point hangs within reach over its hook (2 m above
// its origin): up to `reach` above it and `sideReach` to the side.
TEST(SlingLoad, OffersItselfToTheSlingOnlyWithinReachOverItsHook) {
  struct Row {
    Vec3 heli;  // the sling point hangs 1 m lower
    bool offered;
  };
  const Row rows[] = {
      {{0, 30, 0}, false},   // 27 m over the hook
      {{0, 13, 0}, true},    // 10 m: the edge of the reach
      {{0, 13.2f, 0}, false},
      {{0, 6, 0}, true},     // 3 m
      {{0, 2.5f, 0}, false}, // the point under the hook
      {{3.9f, 8, 0}, true},  // to the side, within 4 m
      {{3, 8, 3}, false},    // 4.2 m to the side
  };
  for (const Row& r : rows) {
    LoadRig rig;
    rig.HeliAt(r.heli);
    EXPECT_EQ(rig.sling().cargo.Get() == &rig.load(), r.offered) << r.heli.x << "," << r.heli.y << "," << r.heli.z;
    EXPECT_EQ(rig.sim.Find("Hint")->ActiveSelf(), r.offered);
    // The cargo button hooks what is offered, and nothing otherwise.
    rig.sling().ToggleCargoAttachment();
    EXPECT_EQ(rig.sling().IsCargoAttached(), r.offered);
    EXPECT_EQ(rig.sim.Get<SlingLoad>("Load")->Hooked(), r.offered);
  }
}

TEST(SlingLoad, LeavingTheReachWithdrawsTheOfferButAHookedLoadStaysOnTheSling) {
  LoadRig rig;
  rig.HeliAt({0, 8, 0});
  ASSERT_EQ(rig.sling().cargo.Get(), &rig.load());
  rig.HeliAt({0, 30, 0});
  EXPECT_EQ(rig.sling().cargo.Get(), nullptr);
  EXPECT_FALSE(rig.sim.Find("Hint")->ActiveSelf());
  rig.sling().ToggleCargoAttachment();
  EXPECT_FALSE(rig.sling().IsCargoAttached());

  rig.HeliAt({0, 8, 0});
  rig.sling().ToggleCargoAttachment();
  ASSERT_TRUE(rig.sling().IsCargoAttached());
  rig.sim.Frames(1);
  EXPECT_FALSE(rig.sim.Find("Hint")->ActiveSelf());  // hooked: nothing left to press for
  rig.HeliAt({0, 40, 0});
  EXPECT_TRUE(rig.sling().IsCargoAttached());
  EXPECT_EQ(rig.sling().cargo.Get(), &rig.load());
}

TEST(SlingLoad, ACargoTheSceneGaveTheSlingIsKept) {
  LoadRig rig;
  Node* other = rig.sim.Find("Marker");
  rig.sling().cargo = Ref<Node>(other);
  rig.HeliAt({0, 8, 0});
  EXPECT_EQ(rig.sling().cargo.Get(), other);
  rig.HeliAt({0, 30, 0});
  EXPECT_EQ(rig.sling().cargo.Get(), other);
}

// The target counts the load only once it lies released and still inside its volume for a second; then the
// chain goes on and the load is not offered again.
TEST(CargoTarget, DeliveredOnceTheLoadRestsReleasedInsideThenTheChainGoesOn) {
  LoadRig rig;
  auto* target = rig.sim.Get<CargoTarget>("Target");
  // Carried over the target on the sling: not delivered, however long it hangs there.
  rig.HeliAt({0, 8, 0});
  rig.sling().ToggleCargoAttachment();
  ASSERT_TRUE(rig.sling().IsCargoAttached());
  rig.HeliAt({0, 8, 40});
  rig.sim.GameSeconds(4.0);
  EXPECT_TRUE(target->Contains(rig.load().GetTransform().Position()));
  EXPECT_FALSE(target->Delivered());

  // Let go: it drops to the ground inside and comes to rest; a second after, it is delivered. Settling there,
  // right under the sling, it is not offered again.
  rig.sling().ToggleCargoAttachment();
  rig.sim.GameSeconds(0.3);
  EXPECT_FALSE(target->Delivered());
  EXPECT_EQ(rig.sling().cargo.Get(), nullptr);
  EXPECT_FALSE(rig.sim.Find("Hint")->ActiveSelf());
  rig.sim.GameSeconds(4.0);
  EXPECT_TRUE(target->Delivered());
  EXPECT_TRUE(rig.sim.Find("Gate")->ActiveSelf());
  EXPECT_FALSE(rig.sim.Find("Marker")->ActiveSelf());
  EXPECT_FALSE(rig.sim.Get<BoxCollider>("Target")->Enabled());
  EXPECT_EQ(std::count(rig.world->calls.begin(), rig.world->calls.end(), "sound checkpoint"), 1);
  EXPECT_TRUE(rig.sim.Get<SlingLoad>("Load")->Delivered());
  rig.HeliAt({0, 8, 40});
  EXPECT_EQ(rig.sling().cargo.Get(), nullptr);  // delivered: no longer offered
}

TEST(CargoTarget, ALoadRestingOutsideIsNotDelivered) {
  LoadRig rig;
  auto* target = rig.sim.Get<CargoTarget>("Target");
  rig.HeliAt({0, 8, 0});
  rig.sling().ToggleCargoAttachment();
  rig.HeliAt({0, 8, 30});  // 10 m short of the middle: just outside the 10 m box
  rig.sim.GameSeconds(4.0);
  rig.sling().ToggleCargoAttachment();
  rig.sim.GameSeconds(5.0);
  EXPECT_FALSE(target->Contains(rig.load().GetTransform().Position()));
  EXPECT_FALSE(target->Delivered());
  EXPECT_FALSE(rig.sim.Find("Gate")->ActiveSelf());
}

// Let go over the target with the water 3 m deep there: the load floats at the surface, clear of the ground
// under it, and floating still inside the volume it is not delivered.
TEST(CargoTarget, ALoadAfloatOverTheTargetFloatsAtTheSurfaceAndIsNotDelivered) {
  LoadRig rig;
  Node& sea = rig.sim.engine().CreateNode("Sea");
  sea.GetTransform().SetPosition({0, 3, 0});
  sea.Add<WaterSurface>();
  auto* target = rig.sim.Get<CargoTarget>("Target");
  rig.HeliAt({0, 8, 0});
  rig.sling().ToggleCargoAttachment();
  rig.HeliAt({0, 14, 40});
  rig.sim.GameSeconds(4.0);
  rig.sling().ToggleCargoAttachment();
  rig.sim.GameSeconds(6.0);
  const Vec3 at = rig.load().GetTransform().Position();
  EXPECT_NEAR(at.y, 3 - SlingLoad::kDraft, 0.1f) << "afloat, not on the ground 3 m down";
  EXPECT_LT(glm::length(rig.load().Get<RigidBody>()->Velocity()), CargoTarget::kStillSpeed);
  EXPECT_TRUE(rig.sim.Get<SlingLoad>("Load")->Afloat());
  EXPECT_TRUE(target->Contains(at));
  EXPECT_FALSE(target->Delivered());
  EXPECT_FALSE(rig.sim.Find("Gate")->ActiveSelf());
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
