// The scene side of rendering: what the RenderSystem collects from components, particles in game time,
// bad model names, and the showcase scene drawn through the whole chain (a golden picture).
#include "GlTestContext.h"

#include "platform/base/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostEffects.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"
#include "platform/render/TerrainRenderer.h"
#include "platform/render/WaterSurface.h"
#include "support/Sim.h"
#include "support/GoldenPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sky {
namespace {

constexpr const char* kScene = R"({"nodes": [
  {"name": "Far Camera", "components": [{"type": "Camera", "depth": -1}]},
  {"name": "Camera", "transform": {"position": [0, 5, -20]}, "components": [
    {"type": "Camera", "depth": 2, "fieldOfView": 50, "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0]}]},
  {"name": "Sun", "transform": {"rotation": [90, 0, 0]}, "components": [{"type": "Light", "shadows": "None"}]},
  {"name": "Crate A", "transform": {"position": [2, 0, 0]}, "components": [{"type": "MeshRenderer", "mesh": "cargo_crate.glb"}]},
  {"name": "Crate B", "transform": {"position": [-2, 0, 0]}, "components": [{"type": "MeshRenderer", "mesh": "cargo_crate.glb"}]},
  {"name": "Red Crate", "components": [{"type": "MeshRenderer", "mesh": "cargo_crate.glb", "color": [1, 0, 0]}]},
  {"name": "Heli", "transform": {"position": [0, 10, 0]}, "components": [{"type": "MeshRenderer", "mesh": "helicopter.glb"}]},
  {"name": "Hidden", "active": false, "components": [{"type": "MeshRenderer", "mesh": "rock.glb"}]},
  {"name": "Rope", "transform": {"position": [0, 1, 0]}, "components": [
    {"type": "LineRenderer", "useWorldSpace": false, "positions": [[0, 0, 0], [0, 2, 0], [1, 2, 0]], "width": 0.2}]},
  {"name": "Smoke", "components": [{"type": "ParticleSystem", "preset": "Smoke"}]}
]})";

TEST(RenderComponentsTest, DrawListGathersTheLiveSceneAndInstancesSharedMeshes) {
  Sim sim(RegisterRenderTypes);
  sim.LoadJson(kScene);
  sim.Frames(1);
  render::DrawList list;
  sim.engine().System<RenderSystem>().BuildDrawList(list);

  // The camera with the highest depth draws.
  EXPECT_EQ(list.camera.position, Vec3(0, 5, -20));
  EXPECT_FALSE(list.camera.clearWithSky);
  EXPECT_FLOAT_EQ(list.camera.fieldOfView, 50);
  // Sun along the light node's +Z: pitched 90 degrees, straight down.
  EXPECT_NEAR(list.sun.direction.y, -1.0f, 1e-5f);
  EXPECT_FALSE(list.sun.shadows);
  // Two plain crates share one instanced draw; the red one has its own material; the helicopter is three
  // parts (body and both rotors); the inactive rock is left out.
  size_t crates = 0, heliParts = 0;
  for (const render::MeshDraw& d : list.meshes) {
    if (d.lods[0].mesh->Name() == "CargoCrate") crates += d.instances.size() == 2 ? 10 : 1;
    if (d.lods[0].mesh->Name().find("Rotor") != std::string::npos || d.lods[0].mesh->Name() == "HelicopterBody")
      ++heliParts;
    EXPECT_NE(d.lods[0].mesh->Name(), "Rock");
  }
  EXPECT_EQ(crates, 11u);
  EXPECT_EQ(heliParts, 3u);
  // Three points make two segments, moved into world space by the rope's node.
  ASSERT_EQ(list.lines.size(), 2u);
  EXPECT_EQ(list.lines[1].end, Vec3(1, 3, 0));
  ASSERT_EQ(list.particles.size(), 1u);
}

// The water's depth map comes from the ground's own samples, so the shallows and the surf sit where the drawn
// (and collided) ground meets the water; it follows the water's node when that moves.
TEST(RenderComponentsTest, WaterDepthFollowsTheGroundUnderIt) {
  Sim sim(RegisterRenderTypes);
  sim.LoadJson(R"({"nodes": [
    {"name": "Ground", "transform": {"position": [-256, -20, -256]},
     "components": [{"type": "TerrainRenderer", "size": [512, 60, 512], "seed": 3}]},
    {"name": "Sea", "transform": {"position": [0, 0, 0]}, "components": [{"type": "WaterSurface", "shallowDepth": 6}]}
  ]})");
  sim.Frames(1);
  auto* ground = sim.Get<TerrainRenderer>("Ground");
  auto* sea = sim.Get<WaterSurface>("Sea");
  ASSERT_TRUE(ground && sea);
  int wet = 0, dry = 0;
  for (int i = 0; i <= 32; ++i)
    for (int j = 0; j <= 32; ++j) {
      // On height samples (4 m apart: 129 over 512 m), where the map and the ground agree exactly.
      const Vec3 p{-256.0f + 16.0f * float(i), 0, -256.0f + 16.0f * float(j)};
      const float expected = std::clamp(0.0f - ground->SampleHeight(p), 0.0f, 12.0f);
      EXPECT_NEAR(sea->DepthAt(p), expected, 0.06f) << p.x << ", " << p.z;
      (expected > 0 ? wet : dry) += 1;
    }
  EXPECT_GT(wet, 0);
  EXPECT_GT(dry, 0);
  // Lowered by 5 m, every point is 5 m shallower (or dry).
  sea->GetTransform().SetPosition({0, -5, 0});
  const Vec3 p{0, 0, 0};
  EXPECT_NEAR(sea->DepthAt(p), std::clamp(-5.0f - ground->SampleHeight(p), 0.0f, 12.0f), 0.06f);
  // The draw list carries the map and the level.
  render::DrawList list;
  sim.engine().System<RenderSystem>().BuildDrawList(list);
  ASSERT_EQ(list.waters.size(), 1u);
  EXPECT_TRUE(list.waters[0].depth);
  EXPECT_FLOAT_EQ(list.waters[0].centre.y, -5.0f);
}

TEST(RenderComponentsTest, ParticlesFollowGameTimeAndStop) {
  Sim sim(RegisterRenderTypes);
  sim.LoadJson(R"({"nodes": [{"name": "Fire", "components": [{"type": "ParticleSystem", "preset": "Fire"}]}]})");
  auto* ps = sim.Get<ParticleSystem>("Fire");
  ASSERT_TRUE(ps);
  sim.GameSeconds(0.5);
  const int live = ps->ParticleCount();
  EXPECT_NEAR(live, 20, 2);  // 40 per second
  // Paused game: nothing moves, nothing is born.
  sim.time().SetTimeScale(0);
  sim.Frames(30);
  EXPECT_EQ(ps->ParticleCount(), live);
  sim.time().SetTimeScale(1);
  ps->Stop();
  sim.GameSeconds(1.2);  // longer than the longest fire particle lives
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsPlaying());
}

TEST(RenderComponentsTest, BadModelNamesAreLoggedWithNodeAndField) {
  LogCapture log;
  Sim sim(RegisterRenderTypes);
  sim.LoadJson(R"({"nodes": [
    {"name": "Missing", "components": [{"type": "MeshRenderer", "mesh": "no_such_model.glb"}]},
    {"name": "BadNode", "components": [{"type": "MeshRenderer", "mesh": "helicopter.glb#Wing"}]},
    {"name": "Escape", "components": [{"type": "MeshRenderer", "mesh": "../../secret.glb"}]}
  ]})");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing: MeshRenderer.mesh"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no_such_model.glb"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no node \"Wing\""));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "leaves the model folder"));
  render::DrawList list;
  sim.engine().System<RenderSystem>().BuildDrawList(list);
  EXPECT_TRUE(list.meshes.empty());
}

TEST(RenderComponentsTest, TerrainGivesHeightsAndTreesAndTakesQualitySettings) {
  Sim sim(RegisterRenderTypes);
  sim.LoadJson(R"({"nodes": [{"name": "Terrain", "transform": {"position": [-50, 10, -50]}, "components": [
    {"type": "TerrainRenderer", "size": [100, 20, 100], "generatedResolution": 65, "scatterTrees": 30,
     "treeDistance": 800, "basemapDistance": 800}]}]})");
  TerrainRenderer* t = TerrainRenderer::Active(sim.engine());
  ASSERT_TRUE(t && t->Data());
  EXPECT_EQ(t->TreeInstances().size(), 30u);
  const float h = t->SampleHeight({0, 0, 0});
  EXPECT_GE(h, 10.0f);
  EXPECT_LE(h, 30.0f);
  t->treeDistance = 250;
  render::DrawList list;
  sim.engine().System<RenderSystem>().BuildDrawList(list);
  ASSERT_EQ(list.terrains.size(), 1u);
  EXPECT_FLOAT_EQ(list.terrains[0].terrain->settings.treeDistance, 250);
  EXPECT_FLOAT_EQ(list.terrains[0].terrain->settings.basemapDistance, 800);
}

TEST(RenderComponentsTest, CameraEffectsJoinTheChainOnlyWhileEnabled) {
  // A grey-out effect written as a component, the way the game's image effects are.
  struct Grey : Component, render::GreyscaleEffect {
    void OnEnabled() { GetNode().Get<Camera>()->AddEffect(*this); }
    void OnDisabled() { GetNode().Get<Camera>()->RemoveEffect(*this); }
  };
  Sim sim([](TypeRegistry& r) {
    RegisterRenderTypes(r);
    r.Register<Grey>("Grey");
  });
  sim.LoadJson(R"({"nodes": [{"name": "Cam", "components": [{"type": "Camera"}, {"type": "Grey"}]}]})");
  render::DrawList list;
  sim.engine().System<RenderSystem>().BuildDrawList(list);
  EXPECT_EQ(list.effects.size(), 1u);
  sim.Get<Grey>("Cam")->SetEnabled(false);
  sim.engine().System<RenderSystem>().BuildDrawList(list);
  EXPECT_TRUE(list.effects.empty());
}

TEST(RenderComponentsTest, QualityLevelsAreClampedAndNamed) {
  Sim sim(RegisterRenderTypes);
  RenderSystem& rs = sim.engine().System<RenderSystem>();
  EXPECT_EQ(RenderSystem::QualityLevelCount(), 6);
  EXPECT_EQ(rs.QualityLevel(), 2);
  rs.SetQualityLevel((RenderSystem::QualityLevelCount() - 1) / 2);
  EXPECT_EQ(RenderSystem::QualityLevelName(rs.QualityLevel()), "Medium");
  rs.SetQualityLevel(99);
  EXPECT_EQ(rs.QualityLevel(), 5);
  rs.SetQualityLevel(-3);
  EXPECT_EQ(rs.QualityLevel(), 0);
}

TEST(RenderComponentsTest, ShowcaseSceneMatchesItsGoldenPicture) {
  SKYHOOK_REQUIRE_GL();
  Sim sim(RegisterRenderTypes);
  std::ifstream file(std::filesystem::path(SKYHOOK_SOURCE_DIR) / "tests/platform/render/scenes/Valley.json");
  std::stringstream json;
  json << file.rdbuf();
  sim.LoadJson(json.str(), "Valley");
  render::Renderer renderer(std::filesystem::path(SKYHOOK_CONTENT_DIR) / "shaders");
  auto target = render::RenderTarget::Create(320, 180, render::RenderTarget::Kind::Colour);
  RenderSystem& rs = sim.engine().System<RenderSystem>();
  rs.Attach(&renderer, target.get());
  sim.Frames(59);
  sim.engine().SetRenderEnabled(true);  // only the last frame is drawn
  sim.Frames(1);
  sim.engine().SetRenderEnabled(false);
  rs.Detach();
  EXPECT_GT(rs.LastStats().triangles, 1000);
  const render::Image actual = target->ReadPixels();
  golden::ExpectMatchesGolden(actual, std::filesystem::path(SKYHOOK_TEST_DATA) / "golden/render/showcase_scene.png",
                              SKYHOOK_RENDER_OUTPUT_DIR);
}

}  // namespace
}  // namespace sky
