// The physics components in the frame loop: transforms and bodies kept in step, hooks delivered to both
// nodes of a pair, teleports, interpolation, child colliders, terrain files, destroy inside hooks, and one
// world per content scene.
#include "platform/physics/PhysicsSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SpringJoint.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/Node.h"
#include "support/Sim.h"

namespace sky {
namespace {

// Records the volume and contact hooks its node receives; can destroy a node from inside a hook.
class HookProbe : public Component {
 public:
  std::string destroyOnEnter;  // node name to destroy when a volume is entered
  static void Reflect(auto& r) { r.Field("destroyOnEnter", &HookProbe::destroyOnEnter); }
  void OnEnterVolume(Collider& other) {
    // The lines go into a record kept by Sim, not by the probe, so hooks of different nodes land
    // in one list and their order can be compared.
    Sim::Record(GetNode().Name() + " enter " + other.GetNode().Name());
    // The destroy happens while the volume event is still being delivered, which is the case
    // DestroyingANodeInsideAHookIsSafe needs. An empty name turns it off, and a name that finds no
    // node is ignored.
    if (!destroyOnEnter.empty())
      if (Node* n = GetEngine().FindByName(destroyOnEnter)) GetEngine().Destroy(*n);
  }
  void OnStayInVolume(Collider&) { ++stays; }
  void OnLeaveVolume(Collider& other) { Sim::Record(GetNode().Name() + " leave " + other.GetNode().Name()); }
  void OnContact(const Contact& c) {
    // A resting pair keeps reporting contacts. Keeping just the first one leaves a single "hits"
    // line per landing and stops firstImpact from being overwritten by the near-zero speed of
    // later contacts.
    if (!c.first) return;
    Sim::Record(GetNode().Name() + " hits " + c.other->GetNode().Name());
    firstImpact = glm::length(c.relativeVelocity);
  }
  int stays = 0;
  float firstImpact = 0;
};

void RegisterAll(TypeRegistry& r) {
  RegisterPhysicsTypes(r);
  r.Register<HookProbe>("HookProbe");
}

// The ground's top face is at y 0 and the gate covers y 4.5 to 5.5. The crate starts at 10, falls
// through the gate and comes to rest with its centre at 0.5, a drop of 9.5 m. Its collider is on
// the child Shell while the body and probe are on Crate, so the names in the record show which
// node each side reports.
constexpr const char* kDropScene = R"({"nodes": [
  {"name": "Ground", "components": [{"type": "BoxCollider", "size": [100, 1, 100], "center": [0, -0.5, 0]},
                                    {"type": "HookProbe"}]},
  {"name": "Gate", "transform": {"position": [0, 5, 0]},
   "components": [{"type": "BoxCollider", "size": [4, 1, 4], "isTrigger": true}, {"type": "HookProbe"}]},
  {"name": "Crate", "transform": {"position": [0, 10, 0]},
   "components": [{"type": "RigidBody"}, {"type": "HookProbe"}],
   "children": [{"name": "Shell", "components": [{"type": "BoxCollider"}]}]}
]})";

TEST(PhysicsSystem, FallingBodyMovesItsTransformAndBothSidesHearTheHooks) {
  Sim sim(RegisterAll);
  sim.LoadJson(kDropScene);
  sim.GameSeconds(4);
  Node* crate = sim.Find("Crate");
  EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.05f);  // resting on the ground
  // the collider sits on a child; the body's node hears the hooks too
  EXPECT_EQ(Sim::TakeRecord(), (std::vector<std::string>{
                                   "Gate enter Shell", "Crate enter Gate",
                                   "Gate leave Shell", "Crate leave Gate",
                                   "Ground hits Shell", "Crate hits Ground"}));
  EXPECT_GT(sim.Get<HookProbe>("Gate")->stays, 0);
  EXPECT_EQ(sim.Get<BoxCollider>("Crate/Shell")->AttachedRigidBody(), sim.Get<RigidBody>("Crate"));
}

TEST(PhysicsSystem, ContactsCarryTheImpactSpeed) {
  Sim sim(RegisterAll);
  sim.LoadJson(kDropScene);
  sim.Find("Gate")->SetActive(false);
  auto* ground = sim.Get<HookProbe>("Ground");
  sim.GameSeconds(2);
  // about sqrt(2 g h) for the 9.5 m drop, taken before the solver stopped it
  EXPECT_NEAR(ground->firstImpact, std::sqrt(2 * 9.81f * 9.5f), 1.0f);
}

TEST(PhysicsSystem, DestroyingANodeInsideAHookIsSafe) {
  Sim sim(RegisterAll);
  sim.LoadJson(kDropScene);
  // The gate hears the enter before the crate does, as the first test's record shows, so
  // destroying the crate here removes the second receiver of the same event. The crate is gone
  // before it can reach the ground, so no "hits" line follows.
  sim.Get<HookProbe>("Gate")->destroyOnEnter = "Crate";
  sim.GameSeconds(3);
  EXPECT_EQ(sim.Find("Crate"), nullptr);
  // the crate's own enter hook never ran: its side of the pair was gone by then
  EXPECT_EQ(Sim::TakeRecord(), (std::vector<std::string>{"Gate enter Shell"}));
}

TEST(PhysicsSystem, MovingATransformByHandTeleportsTheBodyAndKeepsItsVelocity) {
  Sim sim(RegisterAll);
  sim.LoadJson(R"({"nodes": [{"name": "Ball", "components": [
      {"type": "RigidBody", "useGravity": false}, {"type": "SphereCollider"}]}]})");
  auto* body = sim.Get<RigidBody>("Ball");
  sim.Frames(1);
  body->SetVelocity({2, 0, 0});
  // The move goes through the transform, not the body, so the world has to pick it up. At 2 m/s
  // for one second the ball must end at 100 + 2 = 102; a lost velocity would leave it at 100 and a
  // lost teleport near 2.
  body->GetTransform().SetPosition({100, 0, 0});
  sim.GameSeconds(1);
  EXPECT_NEAR(body->GetTransform().Position().x, 102, 0.1f);
  EXPECT_NEAR(body->Position().x, body->GetTransform().Position().x, 1e-4);
}

TEST(PhysicsSystem, InterpolatedBodyShowsABlendBetweenSteps) {
  Sim sim(RegisterAll);
  sim.LoadJson(R"({"nodes": [{"name": "Ball", "components": [
      {"type": "RigidBody", "useGravity": false, "interpolate": true}, {"type": "SphereCollider"}]}]})");
  auto* body = sim.Get<RigidBody>("Ball");
  sim.Frames(1);
  body->SetVelocity({6, 0, 0});
  float lastShown = 0;
  for (int i = 0; i < 30; ++i) {
    sim.Frames(1);
    // The transform holds the shown, blended position while body->Position() gives the physics
    // one. With interpolation on, the shown one may lag but not lead.
    float shown = body->GetTransform().Position().x;
    EXPECT_GE(shown, lastShown);  // never jumps back
    EXPECT_LE(shown, body->Position().x + 1e-4f);  // never ahead of physics
    lastShown = shown;
  }
  // 31 frames of 1/60 s at 6 m/s, shown a fraction of a step behind
  EXPECT_NEAR(lastShown, 6.0f * 30 / 60, 0.13f);
}

TEST(PhysicsSystem, TerrainColliderReadsItsHeightsFile) {
  Sim sim(RegisterAll);
  // With 65 samples 4 m apart the field spans 256 m each way, from x -128 to 128 and z 22 to 278.
  // The point (0, 150) queried below is 128 m from the corner on both axes, so it falls exactly on
  // sample (32, 32) and no blending between samples affects the 15 m expected.
  sim.LoadJson(R"({"nodes": [{"name": "Hill", "transform": {"position": [-128, 0, 22]}, "components": [
      {"type": "TerrainCollider", "columns": 65, "rows": 65, "spacingX": 4, "spacingZ": 4,
       "heightsFile": "scenes/FlightTestHill.heights"}]}]})");
  auto& physics = PhysicsSystem::Of(sim.engine());
  Scene& scene = sim.Find("Hill")->GetScene();
  auto top = physics.Raycast(scene, {0, 100, 150}, {0, -1, 0}, 200);
  ASSERT_TRUE(top);
  EXPECT_NEAR(top->point.y, 15, 0.01f);
  EXPECT_EQ(top->node, sim.Find("Hill"));
  EXPECT_NEAR(sim.Get<TerrainCollider>("Hill")->SampleHeight(0, 150), 15, 0.01f);
}

TEST(PhysicsSystem, BadTerrainDataFailsWithItsNodeAndField) {
  LogCapture log;
  Sim sim(RegisterAll);
  // A 4 by 4 grid needs 16 heights and gets 3.
  sim.LoadJson(R"({"nodes": [{"name": "Broken", "components": [
      {"type": "TerrainCollider", "columns": 4, "rows": 4, "heights": [1, 2, 3]}]}]})");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "heights"));
}

TEST(PhysicsSystem, RaysSeeOnlyTheLayersAsked) {
  Sim sim(RegisterAll);
  sim.LoadJson(R"({"nodes": [
      {"name": "Low", "layer": 3, "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
      {"name": "High", "layer": 4, "transform": {"position": [0, 5, 0]},
       "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]}]})");
  auto& physics = PhysicsSystem::Of(sim.engine());
  Scene& scene = sim.Find("Low")->GetScene();
  // Both boxes lie under the ray, with tops at 5.5 and 0.5. Without a mask the nearer High is hit;
  // the mask for layer 3 lets the ray pass through High and reach Low.
  auto all = physics.Raycast(scene, {0, 20, 0}, {0, -1, 0}, 100);
  auto low = physics.Raycast(scene, {0, 20, 0}, {0, -1, 0}, 100, 1u << 3);
  ASSERT_TRUE(all && low);
  EXPECT_EQ(all->node, sim.Find("High"));
  EXPECT_EQ(low->node, sim.Find("Low"));
  EXPECT_FALSE(physics.Raycast(scene, {0, 20, 0}, {0, -1, 0}, 100, 1u << 9));
}

TEST(PhysicsSystem, SpringJointHoldsALoadUnderABodyWhateverTheOrderOfTheFile) {
  Sim sim(RegisterAll);
  // the crane comes after the load, so the joint waits for it rather than hanging from the world
  sim.LoadJson(R"({"nodes": [
      {"name": "Load", "transform": {"position": [0, 15, 0]}, "components": [
        {"type": "RigidBody", "mass": 2, "drag": 1}, {"type": "BoxCollider"},
        {"type": "SpringJoint", "connectedBody": {"ref": 1}, "spring": 400, "damper": 20, "maxDistance": 4}]},
      {"id": 1, "name": "Crane", "transform": {"position": [30, 20, 0]},
       "components": [{"type": "RigidBody", "isKinematic": true}]}]})");
  // The load starts about 30 m away from the crane, far past the 4 m band, so it is pulled across
  // and swings. Its drag takes the energy out over these 10 s.
  sim.GameSeconds(10);
  Vec3 at = sim.Find("Load")->GetTransform().Position();
  EXPECT_NEAR(at.x, 30, 0.1f);
  // At rest the spring stretches until it carries the weight: 2 x 9.81 / 400 is about 0.05 m past
  // the 4 m band, so the load hangs near y 15.95.
  EXPECT_NEAR(at.y, 20 - (4 + 2 * 9.81f / 400), 0.05f);
  // the load's body leaves the world and comes back: the joint comes back with it
  auto* load = sim.Get<RigidBody>("Load");
  load->SetEnabled(false);
  sim.Frames(2);
  EXPECT_FALSE(sim.Get<SpringJoint>("Load")->IsRegistered());
  load->SetEnabled(true);
  sim.Frames(1);
  EXPECT_TRUE(sim.Get<SpringJoint>("Load")->IsRegistered());
  sim.GameSeconds(5);
  EXPECT_NEAR(sim.Find("Load")->GetTransform().Position().y, 20 - (4 + 2 * 9.81f / 400), 0.05f);
}

TEST(PhysicsSystem, WheelCollidersCarryAndDriveTheirBody) {
  Sim sim(RegisterAll);
  std::string wheels;
  for (const char* at : {"[-1, 0, 1.2]", "[1, 0, 1.2]", "[-1, 0, -1.2]", "[1, 0, -1.2]"})
    wheels += std::string(wheels.empty() ? "" : ",") + R"({"name": "Wheel", "transform": {"position": )" + at +
              R"(}, "components": [{"type": "WheelCollider", "radius": 0.3, "suspensionDistance": 0.4,
                 "spring": 10000, "damper": 1000}]})";
  sim.LoadJson(std::string(R"({"nodes": [
      {"name": "Ground", "components": [{"type": "BoxCollider", "size": [400, 1, 400], "center": [0, -0.5, 0]}]},
      {"name": "Cart", "transform": {"position": [0, 0.8, 0]}, "components": [
        {"type": "RigidBody", "mass": 100}, {"type": "BoxCollider", "size": [2, 0.4, 3]}],
       "children": [)") + wheels + "]}]}");
  sim.GameSeconds(3);
  std::vector<WheelCollider*> all;
  for (Node* child : sim.Find("Cart")->Children()) all.push_back(child->Get<WheelCollider>());
  ASSERT_EQ(all.size(), 4u);
  for (WheelCollider* w : all) {
    EXPECT_TRUE(w->IsGrounded());
    // Four wheels share 100 x 9.81 N, so each spring of 10000 N/m gives by 981 / 4 / 10000, about
    // 0.0245 m.
    EXPECT_NEAR(w->State().compression, 100 * 9.81f / 4 / 10000, 1e-3f);
  }
  // A torque of 30 at radius 0.3 m is 100 N per wheel, 400 N on 100 kg, so about 4 m/s2 at best.
  // Checking for more than 1 m/s after 2 s leaves wide room for losses.
  for (WheelCollider* w : all) w->motorTorque = 30;
  sim.GameSeconds(2);
  EXPECT_GT(sim.Get<RigidBody>("Cart")->Velocity().z, 1);
}

TEST(PhysicsSystem, BodyKeptAcrossLoadsMovesToThePersistentWorld) {
  Sim sim(RegisterAll);
  Scene& level = sim.LoadJson(R"({"nodes": [{"name": "Ball", "transform": {"position": [0, 100, 0]},
      "components": [{"type": "RigidBody"}, {"type": "SphereCollider"}]}]})", "Level");
  sim.GameSeconds(1);
  Node* ball = sim.Find("Ball");
  float speed = -sim.Get<RigidBody>("Ball")->Velocity().y;
  // This has to come before the unload, which would otherwise take the ball with the level.
  KeepAcrossLoads(*ball);
  sim.engine().UnloadScene(level);
  sim.Frames(2);
  auto* body = ball->Get<RigidBody>();
  EXPECT_TRUE(body->IsRegistered());
  EXPECT_EQ(body->World(), &PhysicsSystem::Of(sim.engine()).WorldOf(sim.engine().PersistentScene()));
  EXPECT_GT(-body->Velocity().y, speed);  // still falling, not restarted from rest
  Destroy(*ball);
  sim.Frames(1);
}

TEST(PhysicsSystem, EachContentSceneHasItsOwnWorld) {
  Sim sim(RegisterAll);
  Scene& a = sim.LoadJson(kDropScene, "A");
  Scene& b = sim.LoadJson(R"({"nodes": [{"name": "Other", "components": [{"type": "BoxCollider"}]}]})", "B");
  auto& physics = PhysicsSystem::Of(sim.engine());
  EXPECT_NE(&physics.WorldOf(a), &physics.WorldOf(b));
  // Scene A has its crate on this same vertical line, with its top at 10.5. If the worlds shared
  // colliders, the ray from y 20 would hit that before Other, so a hit on another node shows a
  // leak between scenes.
  EXPECT_FALSE(physics.Raycast(b, {0, 20, 0}, {0, -1, 0}, 100, 1u << 0).has_value() &&
               physics.Raycast(b, {0, 20, 0}, {0, -1, 0}, 100)->node != sim.Find("Other"));
  int before = physics.WorldCount();
  sim.engine().UnloadScene(b);
  sim.Frames(2);
  EXPECT_EQ(physics.WorldCount(), before - 1);
  sim.GameSeconds(1);  // the remaining world still steps
  EXPECT_LT(sim.Find("Crate")->GetTransform().Position().y, 10);
}

}  // namespace
}  // namespace sky
