// The island as the game loads it: the ground drawn is the ground hit, trees keep off roads, pads and water, and
// one view over the harbour still looks as it did (golden picture).
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "HeightField.h"
#include "app/RegisterAllTypes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/GlTestContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/TerrainRenderer.h"
#include "platform/scene/EulerAngles.h"
#include "support/GoldenPicture.h"
#include "support/Sim.h"

namespace sky::test {
namespace {

struct Island {
  Sim sim{RegisterAllTypes};
  Island() {
    sim.LoadJson(R"({"nodes": [{"name": "World", "template": "world/GameWorld"},
      {"name": "Eye", "components": [{"type": "Camera", "farClipPlane": 3000}]}]})");
    sim.Frames(1);
  }
  TerrainRenderer& Drawn() { return *sim.Get<TerrainRenderer>("World/Terrain"); }
};

TEST(Island, DrawnGroundAndCollisionAgreeEverywhere) {
  Island island;
  ASSERT_NE(island.Drawn().Data(), nullptr);
  Scene& scene = island.Drawn().GetNode().GetScene();
  PhysicsSystem& physics = PhysicsSystem::Of(island.sim.engine());
  int checked = 0;
  // Rays straight down onto what the helicopters hit, off the sample grid on purpose so the triangles' split is
  // checked as well as the samples; rays that meet a building or a boat first are left out.
  for (float x = -1800; x < 2200; x += 37.3f)
    for (float z = -1500; z < 2500; z += 41.7f) {
      const auto hit = physics.Raycast(scene, Vec3(x, 600, z), Vec3(0, -1, 0), 1000);
      ASSERT_TRUE(hit) << "no ground under " << x << ", " << z;
      if (hit->node != &island.Drawn().GetNode()) continue;
      ASSERT_NEAR(hit->point.y, island.Drawn().SampleHeight(Vec3(x, 0, z)), 0.02f) << "at " << x << ", " << z;
      ++checked;
    }
  EXPECT_GT(checked, 9000);
  // And the ground is the generator's, to the 16-bit steps of the stored copy.
  const terrain::HeightFieldSettings field;
  EXPECT_NEAR(island.Drawn().SampleHeight(Vec3(0, 0, 150)), terrain::WorldHeight(field, 0, 150), 0.05f);
  EXPECT_NEAR(island.Drawn().SampleHeight(Vec3(0, 0, 0)), terrain::kPlainHeight, 0.01f);
}

TEST(Island, TreesOfFourSpeciesKeepOffRoadsPadsAndWater) {
  Island island;
  TerrainRenderer& t = island.Drawn();
  const Vec3 corner = t.GetTransform().Position();
  std::set<int> species;
  size_t trees = 0;
  for (const render::TreeInstance& tree : t.TreeInstances()) {
    const Vec3 at = corner + tree.position * t.size;
    const glm::vec2 p{at.x, at.z};
    ASSERT_GT(at.y, 2.0f) << "a tree in the water or on the beach at " << at.x << ", " << at.z;
    for (const terrain::Path& road : terrain::Roads())
      ASSERT_GT(terrain::DistanceToPath(road, p), road.width * 0.5f) << "a tree on " << road.name << " at " << at.x << ", " << at.z;
    for (const glm::vec3& pad : terrain::KeepClear())
      ASSERT_GT(glm::length(p - glm::vec2(pad.x, pad.y)), pad.z - 8) << "a tree on a level's pad at " << at.x << ", " << at.z;
    species.insert(tree.prototype);
    ++trees;
  }
  EXPECT_GT(trees, 3000u);
  EXPECT_EQ(species.size(), 4u);
}

// The generated places: every building stands on dry ground at ground level, clear of the streets (so no street
// is walled off) and of the levels' pads.
TEST(Island, BuildingsStandOnDryGroundClearOfStreetsAndPads) {
  Island island;
  Node* places = island.sim.Find("World/Places");
  ASSERT_NE(places, nullptr);
  int buildings = 0;
  for (BoxCollider* box : places->GetAllInChildren<BoxCollider>(true)) {
    Node& n = box->GetNode();
    const std::string path = n.Path();
    // Buildings only: piers, the quay wall, boats, the bridge and pylons stand in water or on purpose by a road.
    if (path.find("/Harbour/Pier") != std::string::npos || path.find("QuayWall") != std::string::npos ||
        path.find("Boat") != std::string::npos || path.find("Crossings") != std::string::npos)
      continue;
    ++buildings;
    const Vec3 at = n.GetTransform().Position();
    const float ground = island.Drawn().SampleHeight(at);
    EXPECT_GT(ground, 1.0f) << path << " stands in the water";
    EXPECT_NEAR(at.y, ground, 3.0f) << path << " floats or sinks";
    const float yaw = glm::radians(n.GetTransform().LocalEulerAngles().y);  // places sit unturned in the world
    const glm::vec2 half = glm::vec2(box->size.x, box->size.z) * 0.5f;
    for (float sx : {-1.0f, 0.0f, 1.0f})
      for (float sz : {-1.0f, 0.0f, 1.0f}) {
        const glm::vec2 local = glm::vec2(sx * half.x, sz * half.y) * 0.95f;
        const glm::vec2 p = glm::vec2(at.x, at.z) + glm::vec2(local.x * std::cos(yaw) + local.y * std::sin(yaw),
                                                              -local.x * std::sin(yaw) + local.y * std::cos(yaw));
        for (const terrain::Path& road : terrain::Roads())
          ASSERT_GT(terrain::DistanceToPath(road, p), road.width * 0.5f) << path << " stands on " << road.name;
        if (path.find("/Base/") != std::string::npos) continue;  // the heliport's own buildings stand by its pad
        for (const glm::vec3& pad : terrain::KeepClear())
          ASSERT_GT(glm::length(p - glm::vec2(pad.x, pad.y)), pad.z * 0.5f) << path << " stands on a level's pad";
      }
  }
  EXPECT_GT(buildings, 100);
}

TEST(Island, HarbourViewMatchesItsGoldenPicture) {
  SKYHOOK_REQUIRE_GL();
  Island island;
  Node* eye = island.sim.Find("Eye");
  const Vec3 from(560, 60, -560), to(620, 0, -820);
  eye->GetTransform().SetPosition(from);
  eye->GetTransform().SetRotation(LookRotation(to - from));
  render::Renderer renderer(std::filesystem::path(SKYHOOK_CONTENT_DIR) / "shaders");
  auto target = render::RenderTarget::Create(320, 180, render::RenderTarget::Kind::Colour);
  ASSERT_TRUE(target);
  RenderSystem& rs = island.sim.engine().System<RenderSystem>();
  rs.Attach(&renderer, target.get());
  island.sim.engine().SetRenderEnabled(true);
  island.sim.Frames(1);
  island.sim.engine().SetRenderEnabled(false);
  rs.Detach();
  golden::ExpectMatchesGolden(target->ReadPixels(),
                              std::filesystem::path(SKYHOOK_TEST_DATA) / "golden" / "world" / "harbour.png",
                              std::filesystem::temp_directory_path());
}

}  // namespace
}  // namespace sky::test
