// The state hash of determinism tests: systems add what they keep outside nodes, and the physics system adds
// each rigid body's pose and velocities, so two runs that differ only inside the simulation hash apart.
#include <gtest/gtest.h>

#include "platform/content/Reflection.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "platform/engine/EngineSystem.h"
#include "support/Sim.h"

namespace sky {
namespace {

// A system with state of its own that no node shows.
class TallySystem : public EngineSystem {
 public:
  uint64_t tally = 0;
  void HashState(StateHasher& h) const override { h.U64(tally); }
};

TEST(StateHash, TakesInTheStateOfEverySystem) {
  Sim sim(std::function<void(TypeRegistry&)>{});
  sim.LoadJson(R"({"nodes": [{"name": "A"}]})");
  TallySystem& tally = sim.engine().System<TallySystem>();
  uint64_t before = sim.engine().StateHash();
  tally.tally = 1;
  EXPECT_NE(sim.engine().StateHash(), before);
  tally.tally = 0;
  EXPECT_EQ(sim.engine().StateHash(), before);
}

// A body floating at rest: no gravity, so only what the test does to it moves it.
constexpr const char* kFloatingBody = R"({"nodes": [
  {"name": "Crate", "transform": {"position": [0, 10, 0]},
   "components": [{"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider"}]}]})";

// Each row changes the body inside the simulation only; the node's transform is the same until the next step.
TEST(StateHash, SeesEachBodysPoseAndVelocitiesThatNoTransformShowsYet) {
  struct Case {
    const char* what;
    void (*change)(RigidBody&, PhysicsWorld&);
  };
  const Case cases[] = {
      {"position", [](RigidBody& b, PhysicsWorld& w) { w.SetBodyPose(b.Id(), {{0, 10.5f, 0}, b.Rotation()}); }},
      {"rotation",
       [](RigidBody& b, PhysicsWorld& w) { w.SetBodyPose(b.Id(), {b.Position(), Quat{0.0f, 0.0f, 1.0f, 0.0f}}); }},
      {"velocity", [](RigidBody& b, PhysicsWorld&) { b.SetVelocity({0, 0, 1}); }},
      {"angular velocity", [](RigidBody& b, PhysicsWorld&) { b.SetAngularVelocity({0, 1, 0}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sim sim(RegisterPhysicsTypes);
    sim.LoadJson(kFloatingBody);
    sim.Frames(2);
    RigidBody* body = sim.Get<RigidBody>("Crate");
    ASSERT_NE(body, nullptr);
    uint64_t still = sim.engine().StateHash();
    Vec3 shown = sim.Find("Crate")->GetTransform().Position();
    c.change(*body, PhysicsSystem::Of(sim.engine()).WorldOf(sim.Find("Crate")->GetScene()));
    EXPECT_EQ(sim.Find("Crate")->GetTransform().Position(), shown) << "nothing on the node changed";
    EXPECT_NE(sim.engine().StateHash(), still);
  }
}

TEST(StateHash, RepeatsForTheSameSimulatedRun) {
  auto run = [](float push) {
    Sim sim(RegisterPhysicsTypes);
    sim.LoadJson(R"({"nodes": [{"name": "Crate", "components": [
      {"type": "RigidBody", "useGravity": false, "interpolate": true}, {"type": "BoxCollider"}]}]})");
    sim.Frames(1);
    sim.Get<RigidBody>("Crate")->SetVelocity({push, 0, 0});
    sim.Frames(30);
    return sim.engine().StateHash();
  };
  EXPECT_EQ(run(1), run(1)) << "the same run hashes the same";
  EXPECT_NE(run(1), run(1.001f));
}

}  // namespace
}  // namespace sky
