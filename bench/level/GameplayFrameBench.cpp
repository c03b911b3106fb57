// The gameplay scene as the player sees it: the real level ("Envoirnment_b", its HUD, helicopter, terrain,
// trees and effects), reached through the hangar's play button, the briefing's button and the engine switch,
// three seconds into the flight, drawn offscreen at 1280x720 on the software renderer, one whole engine frame per
// iteration (logic, physics, draw list, drawing, waiting for the rasteriser). One case per quality level.
// Counters: fps, process CPU per frame (every thread), draw calls, triangles, pixels of the world picture, the
// shadow map and the effect passes, the screen sprites with the pixels of their layer drawn again and laid over
// the picture, and the process's resident memory after drawing. LP_NUM_THREADS sets the rasteriser's threads.
// Also: the level's frame without drawing (logic and physics, one core), and how frame and load cost grow
// with the world's objects at 1x, 4x and 16x (the places and the trees copied across the island).
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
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
#include "platform/render/TerrainRenderer.h"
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

// CPU time of the whole process (the rasteriser's threads included), in milliseconds: steadier than wall time
// on a busy machine.
double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-3;
}

struct Level {
  std::unique_ptr<render::GlContext> context;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<render::Renderer> renderer;
  std::unique_ptr<render::RenderTarget> target;
  std::unique_ptr<HeadlessRunner> runner;
  std::string error;
  double loadMs = 0;  // from the play button to the level built (with its copies)

  ~Level() {
    if (engine) engine->System<RenderSystem>().Detach();
  }

  template <class Widget>
  bool Press(const char* scene, const char* path) {
    Scene* s = engine->FindScene(scene);
    Node* node = s ? s->Find(path) : nullptr;
    Widget* w = node ? node->Get<Widget>() : nullptr;
    if (!w) {
      error = std::string(path) + " is missing";
      return false;
    }
    if constexpr (std::is_same_v<Widget, Toggle>) w->SetIsOn(!w->IsOn());
    else w->onClick.Invoke();
    return true;
  }

  // `copies` - 1 more sets of the world's places and trees, spread over the island.
  void MultiplyWorld(int copies) {
    Scene* level = engine->FindScene("Envoirnment_b");
    Node* places = level ? level->Find("World/Places") : nullptr;
    TerrainRenderer* terrain = TerrainRenderer::Active(*engine);
    std::uint32_t seed = 12345;
    auto next = [&seed] {  // a fixed sequence: every run builds the same world
      seed = seed * 1664525u + 1013904223u;
      return float(seed >> 8) / float(1u << 24);
    };
    const std::vector<render::TreeInstance> trees = terrain ? terrain->TreeInstances() : std::vector<render::TreeInstance>{};
    for (int c = 1; c < copies; ++c) {
      if (places) {
        Node* copy = engine->Clone(*places, places->Parent());
        copy->GetTransform().SetPosition(places->GetTransform().Position() + Vec3{(next() - 0.5f) * 1500, 0, (next() - 0.5f) * 1500});
      }
      if (terrain)
        for (render::TreeInstance t : trees) {
          t.position.x = std::clamp(t.position.x + (next() - 0.5f) * 0.05f, 0.0f, 1.0f);
          t.position.z = std::clamp(t.position.z + (next() - 0.5f) * 0.05f, 0.0f, 1.0f);
          terrain->TreeInstances().push_back(t);
        }
    }
  }

  bool Start(int copies = 1) {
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
    // As a player: the hangar's play button, the briefing's button, the engine switch, three seconds of flight.
    if (!Press<Button>("MainMenue", "Menu/Hangar/Actions/PlayButton")) return false;
    const auto loadStart = std::chrono::steady_clock::now();
    runner->RunUntil([&] { return loaded("Envoirnment_b") && GameManager::instance.Get(); }, 10'000);
    MultiplyWorld(copies);
    loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadStart).count();
    runner->Run(3);
    if (!Press<Button>("Envoirnment_b", "HUD/Briefing/Panel/Go") || !Press<Toggle>("Envoirnment_b", "HUD/GamePlay/Engine"))
      return false;
    runner->Run(180);
    engine->System<RenderSystem>().Attach(renderer.get(), target.get());
    engine->SetRenderEnabled(true);
    return true;
  }
};

// One started level for the per-frame cases (the game's singletons allow one engine at a time).
std::unique_ptr<Level>& SharedSlot() {
  static std::unique_ptr<Level> level;
  return level;
}

Level* Shared() {
  std::unique_ptr<Level>& slot = SharedSlot();
  if (!slot) {
    slot = std::make_unique<Level>();
    if (!slot->Start()) slot->engine.reset();
  }
  return slot.get();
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
  const double cpuStart = ProcessCpuMs();
  for (auto _ : state) {
    level->runner->Frame();
    glFinish();  // the rasteriser works behind the call; count the whole frame
  }
  const double cpuMs = (ProcessCpuMs() - cpuStart) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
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
  state.counters["process_cpu_ms"] = cpuMs;
  state.counters["hud_sprites"] = s.hudSprites;
  state.counters["hud_redrawn_px"] = double(s.hudRedrawnPixels);
  state.counters["hud_composite_px"] = double(s.hudCompositePixels);
}
BENCHMARK(BM_GameplayFrame)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The same flight without drawing: the level's logic, physics, cameras and HUD layout on the calling thread.
void BM_LevelFrameHeadless(benchmark::State& state) {
  Level* level = Shared();
  if (!level->engine) {
    state.SkipWithError(level->error.c_str());
    return;
  }
  level->engine->SetRenderEnabled(false);
  for (auto _ : state) level->runner->Frame();
  level->engine->SetRenderEnabled(true);
  state.counters["rss_mib"] = ResidentMiB();  // run alone: the level before anything was drawn
}
BENCHMARK(BM_LevelFrameHeadless)->Unit(benchmark::kMicrosecond);

// The world at 1x, 4x and 16x its objects: the whole start (boot, menu, level load with the copies, briefing,
// engine on) once, then the headless frame and the drawn frame on Low.
void BM_WorldScaled(benchmark::State& state) {
  const int copies = int(state.range(0));
  SharedSlot().reset();
  Level level;
  const auto start = std::chrono::steady_clock::now();
  if (!level.Start(copies)) {
    state.SkipWithError(level.error.c_str());
    return;
  }
  const double startMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  level.engine->SetRenderEnabled(false);
  auto time = [&](int frames) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
      level.runner->Frame();
      glFinish();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / frames;
  };
  double headless = 0, drawn = 0;
  for (auto _ : state) {
    headless = time(120);
    level.engine->SetRenderEnabled(true);
    level.engine->System<RenderSystem>().SetQualityLevel(1);
    time(3);
    drawn = time(30);
    level.engine->SetRenderEnabled(false);
    state.SetIterationTime(headless / 1000.0);
  }
  state.counters["start_ms"] = startMs;
  state.counters["load_ms"] = level.loadMs;
  state.counters["headless_frame_ms"] = headless;
  state.counters["low_frame_ms"] = drawn;
  state.counters["triangles"] = double(level.engine->System<RenderSystem>().LastStats().triangles);
  state.counters["rss_mib"] = ResidentMiB();
}
BENCHMARK(BM_WorldScaled)->Arg(1)->Arg(4)->Arg(16)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sky
