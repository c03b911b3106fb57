// The island as a player flies it: the game booted, level 0 of the gameplay scene started, the HUD up, and the
// screen camera moved each frame between viewpoints at a helicopter's height (town, harbour, plain, forest,
// mountains, coast), drawn at 1280x720 on the software renderer. One benchmark per quality level (Low, High);
// counters: fps, triangles, terrain triangles, draw calls, the first drawn frame's time (uploads) and the process's
// resident memory in MB at the menu and once the level is running. LP_NUM_THREADS sets Mesa's raster threads
// (the Low budget is for 2).
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "app/RegisterAllTypes.h"
#include "core/BaseScene.h"
#include "core/CustomSceneManager.h"
#include "core/DataHandler.h"
#include "hud/UI_Manager.h"
#include "platform/base/Log.h"
#include "platform/cameras/CameraBrain.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/render/GlContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/scene/EulerAngles.h"
#include "platform/scene/Scene.h"

namespace sky {
namespace {

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Viewpoint {
  Vec3 eye, target;
};
const Viewpoint kViews[] = {
    {{880, 80, -600}, {560, 10, -400}},   {{560, 60, -560}, {620, 0, -820}}, {{-120, 70, -260}, {40, 10, 150}},
    {{-350, 110, 600}, {-700, 40, 1000}}, {{150, 90, 900}, {120, 200, 1700}}, {{-200, 60, -850}, {200, -5, -1250}},
};

void Fly(benchmark::State& state, int quality) {
  Log::SetPrinting(false);
  std::string error;
  auto context = render::GlContext::CreateOffscreen(&error);
  if (!context) {
    state.SkipWithError(("no OpenGL ES context: " + error).c_str());
    return;
  }
  EngineOptions o;
  o.contentDir = SKYHOOK_CONTENT_DIR;  // no data folder: the saved state stays in memory
  Engine engine(std::move(o));
  RegisterAllTypes(engine.Types());
  render::Renderer renderer(engine.ContentDir() / "shaders", [](const std::string& e) { std::fprintf(stderr, "%s\n", e.c_str()); });
  auto target = render::RenderTarget::Create(1280, 720, render::RenderTarget::Kind::Colour);
  RenderSystem& rs = engine.System<RenderSystem>();
  rs.SetQualityLevel(quality);  // before the level, so its terrain settings follow the level too
  rs.Attach(&renderer, target.get());
  engine.SetRenderEnabled(false);
  HeadlessRunner runner(engine);
  BaseScene::Load(engine);
  auto loading = [&] { return CustomSceneManager::instance.Get() && CustomSceneManager::instance->IsLoading(); };
  runner.RunUntil([&] { return engine.FindScene("MainMenue") && !loading(); }, 10'000);
  const double menuMegabytes = ResidentMegabytes();
  DataHandler::Instance()->data.selectedChapterIndex = 0;
  DataHandler::Instance()->data.selectedLevelIndex = 0;
  CustomSceneManager::instance->LoadSceneAsync("Envoirnment_b", GameSession::Story);
  runner.RunUntil([&] { return !loading(); }, 10'000);
  runner.Run(3);
  if (!UI_Manager::instance.Get()) {
    state.SkipWithError("the level did not start");
    return;
  }
  UI_Manager::instance->OnConfirmBreafing();
  runner.Run(2);
  Node* camera = nullptr;
  for (Scene* s : engine.Scenes())
    if (Node* n = s->Find("ScreenCamera")) camera = n;
  if (!camera) {
    state.SkipWithError("the level has no screen camera");
    return;
  }
  camera->Get<CameraBrain>()->SetEnabled(false);
  engine.SetRenderEnabled(true);
  // The first drawn frame uploads the island's ground, trees and models: part of what a player waits for.
  const auto firstStart = std::chrono::steady_clock::now();
  runner.Frame();
  glFinish();
  const double firstFrameMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - firstStart).count();
  size_t view = 0;
  long triangles = 0, terrain = 0, calls = 0, frames = 0;
  for (auto _ : state) {
    const Viewpoint& v = kViews[view++ % std::size(kViews)];
    camera->GetTransform().SetPosition(v.eye);
    camera->GetTransform().SetRotation(LookRotation(v.target - v.eye));
    runner.Frame();
    glFinish();  // the software renderer works behind the call; count the whole frame
    triangles += rs.LastStats().triangles, terrain += rs.LastStats().terrainTriangles;
    calls += rs.LastStats().drawCalls, ++frames;
  }
  engine.SetRenderEnabled(false);
  rs.Detach();
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["triangles"] = double(triangles) / double(std::max(frames, 1L));
  state.counters["terrain_triangles"] = double(terrain) / double(std::max(frames, 1L));
  state.counters["draw_calls"] = double(calls) / double(std::max(frames, 1L));
  state.counters["triangle_budget"] = renderer.Quality().triangleBudget;
  state.counters["resident_MB"] = ResidentMegabytes();
  state.counters["menu_resident_MB"] = menuMegabytes;
  state.counters["first_frame_ms"] = firstFrameMs;
  Log::SetPrinting(true);
}

void BM_IslandFlightLow(benchmark::State& state) { Fly(state, 1); }
void BM_IslandFlightHigh(benchmark::State& state) { Fly(state, 3); }
BENCHMARK(BM_IslandFlightLow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_IslandFlightHigh)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
}  // namespace sky
