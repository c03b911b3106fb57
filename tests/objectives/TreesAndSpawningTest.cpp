/*
 * Drives the tree blast and the random placement of an object through small scenes loaded from
 * JSON. The blast tests replace a terrain's trees by hand, set off the explosion by key or by a
 * direct call, then read back the surviving trees and the spawned nodes. The placement tests move
 * a node onto a box collider, some of them steered by a grey PNG written to the temp folder.
 * Frames run between loading a scene and acting on it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <stb_image_write.h>

#include "objectives/RegisterObjectiveTypes.h"
#include "objectives/SpawnInArea.h"
#include "objectives/TreeExplosion.h"
#include "platform/base/Log.h"
#include "platform/cameras/RegisterCameraTypes.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/TerrainRenderer.h"
#include "platform/scene/Transform.h"
#include "support/Sim.h"

namespace sky {
namespace {

void RegisterAll(TypeRegistry& r) {
  RegisterPhysicsTypes(r);
  RegisterRenderTypes(r);
  RegisterCameraTypes(r);
  RegisterObjectiveTypes(r);
}

// A 1000 m terrain with its corner at (−500, 0, −500) and a blast at the origin; `dead` names the
// dead-tree template.
std::string TreeScene(const char* dead) {
  // `dead` goes into the JSON as it stands, so the caller must pass the quotes of a string value
  // along with the template's name.
  return std::string(R"({"nodes": [
    {"name": "Terrain", "transform": {"position": [-500, 0, -500]},
     "components": [{"type": "TerrainRenderer", "size": [1000, 100, 1000], "generatedResolution": 33}]},
    {"name": "Blast", "components": [{"type": "TreeExplosion", "BlastRange": 30,
      "DeadReplace": )") + dead + R"(, "Explosion": "objectives/TreeBlastEffect"}]}
  ]})";
}

int CountNamed(Sim& sim, std::string_view name) {
  int n = 0;
  sim.engine().ForEachNode([&](Node& node) {
    if (node.Name() == name) ++n;
    return true;
  }, true);
  return n;
}

// `terrain` points into the scene owned by `sim`, so it is good only while the rig lives and no
// other scene replaces it.
struct TreeRig {
  Sim sim{RegisterAll};
  TerrainRenderer* terrain = nullptr;
  explicit TreeRig(const char* dead) {
    sim.LoadJson(TreeScene(dead));
    sim.Frames(1);
    terrain = sim.Get<TerrainRenderer>("Terrain");
    auto& trees = terrain->TreeInstances();
    // Dropping what the terrain already holds leaves exactly the four trees below, so the tests
    // can check exact counts.
    trees.clear();
    // Each x is a fraction of the terrain's width: 0.52 * 1000 - 500 puts that tree at 20 m, and
    // 0.90 puts the last at 400 m.
    for (float x : {0.50f, 0.53f, 0.52f, 0.90f}) {  // at the blast, 30 m (stays), 20 m, far away
      render::TreeInstance t;
      t.position = {x, 0.0f, 0.5f};
      trees.push_back(t);
    }
  }
  void PressFire() {
    InputState& input = sim.engine().System<InputSystem>().State();
    // The key is held for one frame and up for the next, so that a second call counts as a new
    // press.
    input.KeyDown(Key::F);
    sim.Frames(1);
    input.KeyUp(Key::F);
    sim.Frames(1);
  }
};

TEST(TreeExplosion, FireBlowsUpTheTreesInRangeAndThrowsDeadTreesOutwards) {
  TreeRig rig("\"objectives/DeadTree\"");
  rig.PressFire();
  auto& trees = rig.terrain->TreeInstances();
  ASSERT_EQ(trees.size(), 2u);  // the one exactly 30 m away stays, and the far one
  EXPECT_FLOAT_EQ(trees[0].position.x, 0.53f);
  EXPECT_FLOAT_EQ(trees[1].position.x, 0.90f);
  // One dead tree for each of the two removed, but a single effect for the whole blast.
  EXPECT_EQ(CountNamed(rig.sim, "DeadTree"), 2);
  EXPECT_EQ(CountNamed(rig.sim, "TreeBlastEffect"), 1);
  rig.sim.Frames(1);
  rig.sim.engine().ForEachNode([](Node& n) {
    if (n.Name() == "DeadTree") {
      EXPECT_FLOAT_EQ(n.Get<RigidBody>()->maxAngularVelocity, 1.0f);
    }
    return true;
  }, true);

  // A second press finds nothing in range: no tree goes, but another explosion is spawned.
  rig.PressFire();
  EXPECT_EQ(rig.terrain->TreeInstances().size(), 2u);
  EXPECT_EQ(CountNamed(rig.sim, "DeadTree"), 2);
  // The effect of the first press is still in the scene, so the count adds up over both.
  EXPECT_EQ(CountNamed(rig.sim, "TreeBlastEffect"), 2);
}

// The blast stands in a level's own 100 m wood inside the world's 1000 m ground, both with a tree at the blast:
// the wood's tree goes (its dead replacement is thrown and moves), the world's stays.
TEST(TreeExplosion, BlastsTheTreesOfTheTerrainItStandsOnAndThrowsThemAway) {
  Sim sim(RegisterAll);
  sim.LoadJson(R"({"nodes": [
    {"name": "World", "transform": {"position": [-500, 0, -500]},
     "components": [{"type": "TerrainRenderer", "size": [1000, 100, 1000], "generatedResolution": 33}]},
    {"name": "Ground", "components": [{"type": "BoxCollider", "size": [1000, 1, 1000], "center": [0, -0.5, 0]}]},
    {"name": "Wood", "transform": {"position": [-50, 0, -50]},
     "components": [{"type": "TerrainRenderer", "size": [100, 20, 100], "generatedResolution": 33}]},
    {"name": "Blast", "transform": {"position": [2, 0, 0]}, "components": [{"type": "TreeExplosion", "BlastRange": 30,
      "DeadReplace": "objectives/DeadTree", "Explosion": "objectives/TreeBlastEffect"}]}
  ]})");
  sim.Frames(1);
  for (const char* name : {"World", "Wood"}) {
    auto& trees = sim.Get<TerrainRenderer>(name)->TreeInstances();
    trees.clear();
    render::TreeInstance t;
    // Wood: 0.5 * 100 - 50 = 0; World: 0.5 * 1000 - 500 = 0. Both trees stand 2 m from the blast
    // at x = 2, well within its range, so distance cannot explain why just one of them goes.
    t.position = Vec3(0.5f, 0, 0.5f);  // the middle of each: next to the blast
    trees.push_back(t);
  }
  sim.Get<TreeExplosion>("Blast")->Explode();
  EXPECT_EQ(sim.Get<TerrainRenderer>("Wood")->TreeInstances().size(), 0u);
  EXPECT_EQ(sim.Get<TerrainRenderer>("World")->TreeInstances().size(), 1u);
  Node* dead = nullptr;
  sim.engine().ForEachNode([&](Node& n) {
    if (n.Name() == "DeadTree") dead = &n;
    return true;
  }, true);
  ASSERT_NE(dead, nullptr);
  const Vec3 before = dead->GetTransform().Position();
  sim.GameSeconds(0.5);
  EXPECT_GT(glm::length(dead->GetTransform().Position() - before), 0.5f);  // thrown away from the blast
}

TEST(TreeExplosion, ADeadTreeTemplateWithoutARigidBodyIsSkippedWithAnError) {
  // The capture must exist before the key press that logs the error.
  LogCapture log;
  TreeRig rig("\"objectives/TreeBlastEffect\"");  // a template with no rigid body
  rig.PressFire();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "has no rigid body"));
  // The two trees in range are removed even though nothing can be thrown in their place.
  EXPECT_EQ(rig.terrain->TreeInstances().size(), 2u);
}

TEST(TreeExplosion, NoTerrainIsAnErrorNotACrash) {
  Sim sim(RegisterAll);
  LogCapture log;
  sim.LoadJson(R"({"nodes": [{"name": "Blast", "components": [{"type": "TreeExplosion"}]}]})");
  sim.Frames(1);
  // The scene has no TerrainRenderer, so the call has to log and return without touching any
  // trees.
  sim.Get<TreeExplosion>("Blast")->Explode();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no active terrain"));
}

// A flat ground box named "Terrain" with its top at y = 2 under a 200 m terrain area at the origin.
std::string SpawnScene(const std::string& map) {
  // The box is 4 m high around y = 0, hence the top at 2, and its centre at 100 makes it span 0 to
  // 200 like the area. The crate starts at y = -50, far below, so a crate that was not placed is
  // easy to tell.
  return R"({"nodes": [
    {"name": "Area", "components": [{"type": "TerrainRenderer", "size": [200, 50, 200], "generatedResolution": 33}]},
    {"name": "Terrain", "transform": {"position": [100, 0, 100]},
     "components": [{"type": "BoxCollider", "size": [200, 4, 200]}]},
    {"id": 1, "name": "Crate", "transform": {"position": [0, -50, 0]}},
    {"name": "Spawner", "components": [{"type": "SpawnInArea", "SpawnMap": ")" + map +
         R"(", "maxAttempts": 300, "objectToPlace": {"ref": 1}}]}
  ]})";
}

std::string WriteGreyMap(const std::filesystem::path& dir, const char* name, unsigned char grey) {
  std::filesystem::create_directories(dir);
  const std::string path = (dir / name).string();
  // Three bytes per pixel in rows without padding, which is why the stride passed below is 8 * 3.
  unsigned char pixels[8 * 8 * 3];
  std::fill(std::begin(pixels), std::end(pixels), grey);
  stbi_write_png(path.c_str(), 8, 8, 3, pixels, 8 * 3);
  return path;
}

TEST(SpawnInArea, PlacesTheObjectOnTheTerrainAboveTheGround) {
  Sim sim(RegisterAll);
  sim.LoadJson(SpawnScene(""));
  sim.Frames(2);
  auto* spawner = sim.Get<SpawnInArea>("Spawner");
  // The spot is random, so one placement would prove little; the bounds are checked on twenty.
  for (int i = 0; i < 20; ++i) {
    spawner->PlaceObject();
    const glm::vec3 p = sim.Find("Crate")->GetTransform().Position();
    // The box top at 2 plus 1 m of clearance.
    EXPECT_NEAR(p.y, 3.0f, 0.05f);  // the ground box top, within the physics collision margin
    EXPECT_GE(p.x, 0.0f);
    EXPECT_LE(p.x, 200.0f);
  }
}

TEST(SpawnInArea, ABlackMapGivesUpWithAWarningAndAGreyMapPlaces) {
  const auto dir = std::filesystem::temp_directory_path() / "skyhook_spawn_maps";
  const std::string black = WriteGreyMap(dir, "black.png", 0);
  const std::string grey = WriteGreyMap(dir, "grey.png", 128);
  {
    Sim sim(RegisterAll);
    LogCapture log;
    sim.LoadJson(SpawnScene(black));
    sim.Frames(2);
    EXPECT_FALSE(sim.Get<SpawnInArea>("Spawner")->RandomPositionOnTerrain(*sim.Find("Crate")));
    // The number in the message is the scene's maxAttempts.
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "300 tries"));
    EXPECT_FLOAT_EQ(sim.Find("Crate")->GetTransform().Position().y, -50.0f);  // left where it was
  }
  {
    Sim sim(RegisterAll);
    sim.LoadJson(SpawnScene(grey));
    sim.Frames(2);
    EXPECT_EQ(sim.Get<SpawnInArea>("Spawner")->Map().width, 8);
    EXPECT_TRUE(sim.Get<SpawnInArea>("Spawner")->RandomPositionOnTerrain(*sim.Find("Crate")));
  }
  // Both simulations have gone out of scope by now, and as EXPECT does not end the test, the
  // folder is removed even after a failed check.
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sky
