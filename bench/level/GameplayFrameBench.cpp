// The gameplay scene as the player sees it: the real level ("Envoirnment_b", its HUD, helicopter, terrain,
// trees and effects), reached through the menu's play button, the briefing's button and the engine switch,
// three seconds into the flight, drawn offscreen at 1280x720 on the software renderer, one whole engine frame per
// iteration (logic, physics, draw list, drawing, waiting for the rasteriser). One case per quality level.
// Counters: fps, draw calls, triangles, pixels of the world picture, the shadow map and the effect passes,
// and the process's resident memory after drawing. LP_NUM_THREADS sets the rasteriser's threads.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <fstream>
#include <string>
#include <type_traits>

#include "app/RegisterAllTypes.h"
#include "core/BaseScene.h"
#include "core/CustomSceneManager.h"
#include "level/GameManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/render/GlContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

namespace sky {
namespace {

// Resident memory of this process in MiB (Linux).
double ResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      status >> kb;
      return kb / 1024.0;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

struct Level {
  std::unique_ptr<render::GlContext> context;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<render::Renderer> renderer;
  std::unique_ptr<render::RenderTarget> target;
  std::unique_ptr<HeadlessRunner> runner;
  std::string error;

  template <class Widget>
  bool Press(const char* scene, const char* path) {
    Scene* s = engine->FindScene(scene);
    Node* node = s ? s->Find(path) : nullptr;
    Widget* w = node && node->ActiveInHierarchy() ? node->Get<Widget>() : nullptr;
    if (!w) {
      error = std::string(path) + " is not on screen";
      return false;
    }
    if constexpr (std::is_same_v<Widget, Toggle>) w->SetIsOn(!w->IsOn());
    else w->onClick.Invoke();
    return true;
  }

  bool Start() {
    Log::SetPrinting(false);
    context = render::GlContext::CreateOffscreen(&error);
    if (!context) return false;
    EngineOptions o;
    o.contentDir = SKYHOOK_CONTENT_DIR;  // no data folder: the saved state stays in memory
    engine = std::make_unique<Engine>(std::move(o));
    RegisterAllTypes(engine->Types());
    renderer = std::make_unique<render::Renderer>(engine->ContentDir() / "shaders");
    target = render::RenderTarget::Create(1280, 720, render::RenderTarget::Kind::Colour);
    runner = std::make_unique<HeadlessRunner>(*engine);
    BaseScene::Load(*engine);
    auto loaded = [&](const char* scene) {
      Scene* s = engine->FindScene(scene);
      return s && s->IsLive() && !CustomSceneManager::instance.Get()->IsLoading();
    };
    runner->RunUntil([&] { return loaded("MainMenue"); }, 10'000);
    // As a player: play, confirm the briefing, switch the engine on and lift off for three seconds.
    if (!Press<Button>("MainMenue", "Menu/Hangar/Actions/PlayButton")) return false;
    runner->RunUntil([&] { return loaded("Envoirnment_b") && GameManager::instance.Get(); }, 10'000);
    runner->Run(3);
    if (!Press<Button>("Envoirnment_b", "HUD/Briefing/Panel/Go") || !Press<Toggle>("Envoirnment_b", "HUD/GamePlay/Engine"))
      return false;
    runner->Run(180);
    engine->System<RenderSystem>().Attach(renderer.get(), target.get());
    engine->SetRenderEnabled(true);
    return true;
  }
};

Level* Shared() {
  static Level* level = [] {
    auto* l = new Level();
    if (!l->Start()) l->engine.reset();
    return l;
  }();
  return level;
}

void BM_GameplayFrame(benchmark::State& state) {
  Level* level = Shared();
  if (!level->engine) {
    state.SkipWithError(level->error.c_str());
    return;
  }
  RenderSystem& rs = level->engine->System<RenderSystem>();
  rs.SetQualityLevel(int(state.range(0)));
  for (int i = 0; i < 3; ++i) level->runner->Frame();  // shaders and pictures of this level made
  glFinish();
  for (auto _ : state) {
    level->runner->Frame();
    glFinish();  // the rasteriser works behind the call; count the whole frame
  }
  const render::RenderStats& s = rs.LastStats();
  state.SetLabel(RenderSystem::QualityLevelName(int(state.range(0))));
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["triangles"] = double(s.triangles);
  state.counters["scene_px"] = double(s.scenePixels);
  state.counters["shadow_px"] = double(s.shadowPixels);
  state.counters["effect_passes"] = s.effectPasses;
  state.counters["effect_px"] = double(s.effectPixels);
  state.counters["rss_mib"] = ResidentMiB();
}
BENCHMARK(BM_GameplayFrame)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
}  // namespace sky
