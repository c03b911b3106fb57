// The island as the game loads it: the ground drawn is the ground hit, trees keep off roads, pads and water, and
// one view over the harbour still looks as it did (golden picture).
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "HeightField.h"
#include "app/RegisterAllTypes.h"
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
