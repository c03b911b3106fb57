// The game as a player sees it: boot through the menu into every level of the gameplay scene, each helicopter of
// the catalogue, and a flight over the world, drawn offscreen and checked for what reached the picture.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/BaseScene.h"
#include "core/CustomSceneManager.h"
#include "core/RuntimeResources.h"
#include "effects/RegisterEffectTypes.h"
#include "hud/RegisterHudTypes.h"
#include "menu/RegisterMenuTypes.h"
#include "hud/UI_Manager.h"
#include "heli/Autopilot.h"
#include "heli/HeliMainEngine.h"
#include "level/LevelSim.h"
#include "platform/base/Log.h"
#include "platform/render/GlTestContext.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "ads/RegisterAdsTypes.h"
#include "panels/RegisterRewardPanelTypes.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/TerrainRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "support/ScratchFolder.h"

namespace sky::test {
namespace {

void RegisterGameTypes(TypeRegistry& r) {
  RegisterFlowTypes(r);
  RegisterEffectTypes(r);
  RegisterHudTypes(r);
  RegisterMenuTypes(r);
  RegisterRewardPanelTypes(r);
  RegisterAdsTypes(r);
}

// The game's own content and a fresh save folder; `types` may leave some out to make a scene fail to load.
struct Game {
  ScratchFolder scratch{"skyhook-world"};
  std::filesystem::path folder = scratch.path;
  Sim sim;
  std::unique_ptr<render::Renderer> renderer;
  std::unique_ptr<render::RenderTarget> target;

  explicit Game(std::function<void(TypeRegistry&)> types = RegisterGameTypes, std::filesystem::path content = {})
      : sim([&] {
          SimOptions o;
          o.registerTypes = std::move(types);
          o.dataDir = folder;
          o.contentDir = content;
          return o;
        }()) {
    BaseScene::Load(sim.engine());
    sim.GameSeconds(6.05);
    UntilLoaded();
  }
  ~Game() {
    if (renderer) sim.engine().System<RenderSystem>().Detach();
  }

  CustomSceneManager& scenes() { return *CustomSceneManager::instance.Get(); }
  GameData& data() { return DataHandler::Instance()->data; }
  GameManager* gm() { return GameManager::instance.Get(); }
  bool SceneLive(const char* name) {
    Scene* s = sim.engine().FindScene(name);
    return s && s->IsLive() && !s->IsUnloading();
  }
  void UntilLoaded() {
    for (int i = 0; i < 2000 && scenes().IsLoading(); ++i) sim.Frames(1);
  }
  void StartLevel(int chapter, int level, int heli = 0) {
    data().selectedChapterIndex = chapter;
    data().selectedLevelIndex = level;
    data().selectedHeliIndex = heli;
    scenes().LoadSceneAsync("Envoirnment_b", GameSession::Story);
    UntilLoaded();
    sim.Frames(3);
  }
  // Draws one frame at a small size; the picture goes to SKYHOOK_WORLD_PICTURES/<name>.png when that is set.
  render::RenderStats Draw(const std::string& name) {
    RenderSystem& rs = sim.engine().System<RenderSystem>();
    if (!renderer) {
      renderer = std::make_unique<render::Renderer>(std::filesystem::path(SKYHOOK_CONTENT_DIR) / "shaders");
      target = render::RenderTarget::Create(320, 180, render::RenderTarget::Kind::Colour);
      rs.Attach(renderer.get(), target.get());
    }
    sim.engine().SetRenderEnabled(true);
    sim.Frames(1);
    sim.engine().SetRenderEnabled(false);
    if (const char* out = std::getenv("SKYHOOK_WORLD_PICTURES"))
      target->ReadPixels().SavePng(std::filesystem::path(out) / (name + ".png"), nullptr);
    return rs.LastStats();
  }
};

TEST(WorldScenario, EveryLevelOfEveryChapterDrawsTheWorldAndTheHelicopter) {
  SKYHOOK_REQUIRE_GL();
  Game g;
  const int chapters = 2, levels = 5;  // the gameplay scene's chapters, as many levels as the saved state
  for (int c = 0; c < chapters; ++c)
    for (int l = 0; l < levels; ++l) {
      SCOPED_TRACE("chapter " + std::to_string(c) + " level " + std::to_string(l));
      LogCapture log;
      g.StartLevel(c, l);
      ASSERT_NE(g.gm(), nullptr);
      const render::RenderStats stats = g.Draw("level_" + std::to_string(c) + "_" + std::to_string(l));
      EXPECT_EQ(log.Count(LogLevel::Error), 0);
      EXPECT_GT(stats.terrainTriangles, 300);  // the world's ground is in view (far chunks are coarse)
      EXPECT_GT(stats.triangles - stats.terrainTriangles, 500);  // and the helicopter, trees and props
      ASSERT_NE(g.gm()->playerHeli.Get(), nullptr);
      EXPECT_TRUE(g.gm()->playerHeli->ActiveInHierarchy());
      g.scenes().LoadSceneAsync("MainMenue", GameSession::MainMenu);
      g.UntilLoaded();
    }
}

TEST(WorldScenario, EachHelicopterOfTheCatalogueFliesWithItsModel) {
  SKYHOOK_REQUIRE_GL();
  Game g;
  const int helis = int(RuntimeResources::Instance()->jets.size());
  ASSERT_GT(helis, 0);
  for (int h = 0; h < helis; ++h) {
    SCOPED_TRACE("helicopter " + std::to_string(h));
    g.StartLevel(0, 0, h);
    Node* heli = g.gm()->playerHeli.Get();
    ASSERT_NE(heli, nullptr);
    EXPECT_TRUE(heli->ActiveInHierarchy());
    const Node* body = heli->FindChild("Body");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->Get<MeshRenderer>(), nullptr);
    EXPECT_EQ(body->Get<MeshRenderer>()->mesh, "heli0" + std::to_string(h + 1) + ".glb#Body");
    ASSERT_NE(g.gm()->PlayerEngine(), nullptr);
    EXPECT_NE(g.gm()->PlayerEngine()->MainBlade.Get(), nullptr);
    g.sim.Get<UI_Manager>("HUD")->OnConfirmBreafing();
    g.sim.Frames(1);
    EXPECT_GT(g.Draw("heli_" + std::to_string(h)).triangles, 1000);
    // and it flies: up 20 m and 80 m ahead through the four axes, with the HUD's engine toggle
    HeliMainEngine* engine = g.gm()->PlayerEngine();
    const Vec3 start = heli->GetTransform().Position();
    const Vec3 ahead = start + heli->GetTransform().Forward() * 80.0f;
    auto* pilot = heli->Add<Autopilot>();
    pilot->TakeOff(start.y + 20);
    pilot->FlyTo(ahead);
    for (int i = 0; i < 60 * 90 && !pilot->Idle() && !engine->hasCrashed; ++i) g.sim.Frames(1);
    EXPECT_TRUE(pilot->Idle()) << "still " << pilot->Current();
    EXPECT_FALSE(engine->hasCrashed);
    EXPECT_TRUE(engine->isEngine);
    const Vec3 at = heli->GetTransform().Position();
    EXPECT_NEAR(at.y, start.y + 20, 2.0f);
    EXPECT_LT(glm::length(Vec2(at.x - ahead.x, at.z - ahead.z)), 3.0f);
    g.scenes().LoadSceneAsync("MainMenue", GameSession::MainMenu);
    g.UntilLoaded();
  }
}

TEST(WorldScenario, TheAutopilotFliesOverTheWorldWithoutTouchingIt) {
  SKYHOOK_REQUIRE_GL();
  Game g;
  g.StartLevel(0, 0);
  g.sim.Get<UI_Manager>("HUD")->OnConfirmBreafing();
  auto* pilot = g.gm()->playerHeli->Add<Autopilot>();
  pilot->TakeOff();
  pilot->FlyTo(Vec3(0, 0, -150));
  g.sim.GameSeconds(12);
  const render::RenderStats climbing = g.Draw("flight_climb");
  g.sim.GameSeconds(8);
  const render::RenderStats cruising = g.Draw("flight_cruise");
  EXPECT_GT(climbing.terrainTriangles, 300);
  EXPECT_GT(cruising.terrainTriangles, 300);
  EXPECT_GT(cruising.instancesDrawn, 5);  // trees and props are in view from the air
  const Vec3 at = g.gm()->playerHeli->GetTransform().Position();
  auto* ground = g.sim.Get<TerrainRenderer>("World/Terrain");
  ASSERT_NE(ground, nullptr);
  ASSERT_NE(ground->Data(), nullptr);
  const Vec3 corner = ground->GetNode().GetTransform().Position();
  EXPECT_GT(at.y - (corner.y + ground->Data()->HeightAt(at.x - corner.x, at.z - corner.z)), 10.0f);
  EXPECT_FALSE(g.gm()->PlayerEngine()->hasCrashed);
}

// Without the objectives' types the gameplay scene cannot be built.
void RegisterWithoutObjectives(TypeRegistry& r) {
  RegisterPhysicsTypes(r);
  RegisterInputTypes(r);
  RegisterRenderTypes(r);
  RegisterUiTypes(r);
  RegisterAnimTypes(r);
  RegisterAudioTypes(r);
  RegisterHeliTypes(r);
  RegisterCameraTypes(r);
  RegisterHeliCameraTypes(r);
  RegisterCoreTypes(r);
  RegisterCoreFlowTypes(r);
  RegisterLevelTypes(r);
  RegisterEffectTypes(r);
  RegisterMenuTypes(r);
  RegisterRewardPanelTypes(r);
  RegisterAdsTypes(r);
}

// A copy of the game's content whose objectives chapter (included by the gameplay scene) names an unknown type.
std::filesystem::path ContentWithBrokenChapter(const std::filesystem::path& at) {
  std::filesystem::remove_all(at);
  std::filesystem::copy(SKYHOOK_CONTENT_DIR, at, std::filesystem::copy_options::recursive);
  const auto chapter = at / "templates/objectives/ObjectivesChapter.json";
  std::ifstream in(chapter);
  std::stringstream text;
  text << in.rdbuf();
  std::string json = text.str();
  const std::string mark = "\"type\": \"CheckPoints\"";
  const size_t at_mark = json.find(mark);
  if (at_mark != std::string::npos) json.replace(at_mark, mark.size(), "\"type\": \"NoSuchComponent\"");
  std::ofstream(chapter, std::ios::trunc) << json;
  return at;
}

// A gameplay scene that cannot be built sends the game back to the menu, which keeps working; nothing may touch
// the level that never came.
TEST(WorldScenario, AGameplaySceneThatFailsToLoadFallsBackToTheMenu) {
  const auto brokenContent = std::filesystem::temp_directory_path() /
                             ("skyhook-world-content-" +
                              std::to_string(::getpid()));
  struct Case {
    const char* what;
    std::function<void(TypeRegistry&)> types;
    bool brokenChapter;
  } cases[] = {
      {"types missing", RegisterWithoutObjectives, false},
      {"included chapter broken", RegisterGameTypes, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game g(c.types, c.brokenChapter ? ContentWithBrokenChapter(brokenContent) : std::filesystem::path{});
    ASSERT_TRUE(g.SceneLive("MainMenue"));
    for (int attempt = 0; attempt < 2; ++attempt) {  // the second try fails the same way, no worse
      LogCapture log;
      g.sim.Get<Button>("Menu/Hangar/Actions/PlayButton")->onClick.Invoke();
      g.sim.GameSeconds(0.5);
      g.UntilLoaded();
      g.sim.GameSeconds(2);
      EXPECT_GE(log.Count(LogLevel::Error), 1);
      EXPECT_FALSE(g.SceneLive("Envoirnment_b"));
      EXPECT_TRUE(g.SceneLive("MainMenue"));
      EXPECT_EQ(g.gm(), nullptr);
      ASSERT_NE(g.sim.Get<Button>("Menu/Hangar/Actions/PlayButton"), nullptr);
    }
  }
  std::filesystem::remove_all(brokenContent);
}

}  // namespace
}  // namespace sky::test
