// One physics step of a level-sized world: a 513x513 height field, 300 static boxes, 40 trigger volumes and a
// flying helicopter with a load on a spring line. Goal: under 0.3 ms per step.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/base/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SpringJoint.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/engine/Engine.h"

namespace sky {
namespace {

// Holds the bare physics world with no engine or nodes around it. The constructor builds the whole
// scene, and the two body handles are kept because Step pushes one of them and the spring line
// ties both together.
struct LevelWorld {
  PhysicsWorld world;
  BodyId heli, load;

  // heliHeight places the helicopter, and the load starts 10 below it, so one number decides
  // whether the load hangs in the air (60 and 50) or starts among the terrain's heights (20 and
  // 10).
  explicit LevelWorld(float heliHeight = 60) {
    auto hf = std::make_shared<HeightFieldData>();
    // 513 samples make 512 cells of 4, so the field spans 2048 on a side, wider than the rows of
    // boxes and volumes below. Heights are stored row by row and stay within -20 to 20.
    hf->columns = hf->rows = 513;
    hf->spacingX = hf->spacingZ = 4;
    hf->heights.resize(size_t(513) * 513);
    for (int r = 0; r < 513; ++r)
      for (int c = 0; c < 513; ++c)
        hf->heights[size_t(r) * 513 + c] = 20.0f * std::sin(c * 0.05f) * std::cos(r * 0.04f);
    world.AddCollider({}, ShapeDesc::HeightField(hf), {});
    for (int i = 0; i < 300; ++i) {
      ColliderDesc d;
      // Twenty boxes to a row: i / 20 must stay an integer division, as it picks the row. Box 45
      // is column 5 of row 2, at x = 490 and z = 280.
      d.pose.position = {40.0f + (i % 20) * 90.0f, 30.0f, 40.0f + (i / 20) * 120.0f};
      d.layer = 1;
      world.AddCollider({}, ShapeDesc::Box({4, 10, 4}), d);
    }
    for (int i = 0; i < 40; ++i) {
      ColliderDesc d;
      d.trigger = true;
      d.layer = 2;
      // Volume 20 lands at x = 100 + 20 * 45 = 1000, exactly where the helicopter starts at its
      // default height.
      d.pose.position = {100.0f + i * 45.0f, 60.0f, 1000.0f};
      world.AddCollider({}, ShapeDesc::Box({10, 10, 2}), d);
    }
    BodyDesc h;
    h.pose.position = {1000, heliHeight, 1000};
    h.mass = 900;
    h.useGravity = false;
    h.drag = 0.5f;
    h.layer = 8;
    // The body comes first because its collider and the joint refer to it by the returned id.
    heli = world.AddBody(h);
    world.AddCollider(heli, ShapeDesc::Box({1.2f, 1.2f, 4}), {{}, false, 8});
    BodyDesc l;
    l.pose.position = {1000, heliHeight - 10, 1000};
    l.mass = 100;
    l.layer = 9;
    load = world.AddBody(l);
    world.AddCollider(load, ShapeDesc::Box(Vec3(1)), {{}, false, 9});
    SpringJointDesc s;
    s.a = heli;
    s.b = load;
    s.spring = 5000;
    s.damper = 200;
    // The bodies start 10 apart, 2 beyond this length, so the line is already stretched at the
    // first step.
    s.maxDistance = 8;
    world.AddSpringJoint(s);
  }

  // i is the caller's running step count and sets the direction of the push: a full turn takes
  // about 628 steps, or 12.6 s at 0.02 s each.
  void Step(int i) {
    // the helicopter circles slowly, crossing the volumes' row
    world.AddForce(heli, {std::sin(i * 0.01f) * 2.0f, 0, std::cos(i * 0.01f) * 2.0f}, ForceMode::Acceleration);
    world.Step(0.02f);
  }
};

void BM_LevelPhysicsStep(benchmark::State& state) {
  LevelWorld level;
  int i = 0;
  // The timed loop carries on with the same i, so the push doesn't jump in direction when timing
  // begins.
  for (int warm = 0; warm < 100; ++warm) level.Step(i++);
  for (auto _ : state) level.Step(i++);
}
BENCHMARK(BM_LevelPhysicsStep)->Unit(benchmark::kMicrosecond);

// The same with the load dragged over the height field (contacts with the terrain every step).
void BM_LevelPhysicsStepLoadOnGround(benchmark::State& state) {
  LevelWorld level(20);
  int i = 0;
  for (int warm = 0; warm < 100; ++warm) level.Step(i++);
  for (auto _ : state) level.Step(i++);
  // Read once after the loop, so this is what the world's list holds at the end, not an average
  // over the steps.
  state.counters["contacts"] = static_cast<double>(level.world.ContactEvents().size());
}
BENCHMARK(BM_LevelPhysicsStepLoadOnGround)->Unit(benchmark::kMicrosecond);

void BM_GroundRay(benchmark::State& state) {
  LevelWorld level;
  QueryFilter f;
  // The ray starts inside volume 20 and at the helicopter's centre. Bit 0 alone leaves out the
  // layers given to the boxes (1), volumes (2), helicopter (8) and load (9).
  f.layerMask = 1u << 0;
  for (auto _ : state) benchmark::DoNotOptimize(level.world.Raycast({1000, 60, 1000}, {0, -1, 0}, 3000, f));
}
BENCHMARK(BM_GroundRay)->Unit(benchmark::kMicrosecond);

// The same world as scene nodes with physics components, one physics step of the frame loop each iteration:
// what the physics system adds (transform syncing, hook delivery) on top of the world's step.
void BM_LevelPhysicsStepWithComponents(benchmark::State& state) {
  Log::SetPrinting(false);
  Engine engine;
  RegisterPhysicsTypes(engine.Types());
  Scene& scene = engine.CreateScene("Level");
  Node& terrain = engine.CreateNode("Terrain", nullptr, &scene);
  // The node is inactive while its component is added and filled in, so the collider first becomes
  // active with its full set of heights. The volumes, helicopter and load follow the same order.
  terrain.SetActive(false);
  auto* field = terrain.Add<TerrainCollider>();
  field->columns = field->rows = 513;
  field->spacingX = field->spacingZ = 4;
  field->heights.resize(size_t(513) * 513);
  for (int r = 0; r < 513; ++r)
    for (int c = 0; c < 513; ++c)
      field->heights[size_t(r) * 513 + c] = 20.0f * std::sin(c * 0.05f) * std::cos(r * 0.04f);
  terrain.SetActive(true);
  for (int i = 0; i < 300; ++i) {
    Node& box = engine.CreateNode("Box", nullptr, &scene);
    box.GetTransform().SetPosition({40.0f + (i % 20) * 90.0f, 30.0f, 40.0f + (i / 20) * 120.0f});
    // Sizes here are twice the numbers passed to ShapeDesc::Box in LevelWorld: 8, 20, 8 against 4,
    // 10, 4.
    box.Add<BoxCollider>()->size = {8, 20, 8};
  }
  for (int i = 0; i < 40; ++i) {
    Node& gate = engine.CreateNode("Gate", nullptr, &scene);
    gate.SetActive(false);
    gate.GetTransform().SetPosition({100.0f + i * 45.0f, 60.0f, 1000.0f});
    auto* volume = gate.Add<BoxCollider>();
    volume->size = {20, 20, 4};
    volume->isTrigger = true;
    gate.SetActive(true);
  }
  Node& heli = engine.CreateNode("Heli", nullptr, &scene);
  heli.GetTransform().SetPosition({1000, 60, 1000});
  heli.SetActive(false);
  auto* body = heli.Add<RigidBody>();
  body->mass = 900;
  body->useGravity = false;
  body->drag = 0.5f;
  heli.Add<BoxCollider>()->size = {2.4f, 2.4f, 8};
  heli.SetActive(true);
  Node& load = engine.CreateNode("Load", nullptr, &scene);
  load.GetTransform().SetPosition({1000, 50, 1000});
  load.SetActive(false);
  load.Add<RigidBody>()->mass = 100;
  load.Add<BoxCollider>();
  auto* line = load.Add<SpringJoint>();
  // The joint sits on the load and points at the helicopter's body, which was set up and activated
  // before it.
  line->connectedBody = body;
  line->spring = 5000;
  line->damper = 200;
  line->maxDistance = 8;
  load.SetActive(true);
  // One physics step per frame: a frame of exactly the step.
  engine.GetTime().SetMaximumDeltaTime(1);
  // These settling frames apply no push; it starts with the timed loop, from i = 0.
  for (int i = 0; i < 100; ++i) engine.RunFrame(0.02);
  int i = 0;
  for (auto _ : state) {
    body->AddForce({std::sin(i * 0.01f) * 2.0f, 0, std::cos(i * 0.01f) * 2.0f}, ForceMode::Acceleration);
    engine.RunFrame(0.02);
    ++i;
  }
}
BENCHMARK(BM_LevelPhysicsStepWithComponents)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky
