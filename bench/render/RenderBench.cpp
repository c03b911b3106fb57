// Frames per second of the outdoor world (513 × 513 terrain, 2,000 trees, 50 meshes, particles) at 1280x720
// on Very Low, Low, Medium and High, and the triangle budget of each level. Counters: fps, triangles, terrain triangles, draw
// calls and whether the frame stayed within its level's triangle budget (within_budget = 1).
#include "RenderScenes.h"

#include "platform/render/GlContext.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace sky::render::testing {
namespace {

struct World {
  std::unique_ptr<GlContext> context;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<RenderTarget> target;
  SceneAssets assets;
  DrawList list;
  std::string error;
};

World* Shared() {
  static World* world = [] {
    auto* w = new World();
    w->context = GlContext::CreateOffscreen(&w->error);
    if (!w->context) return w;
    w->renderer = std::make_unique<Renderer>(std::filesystem::path(SKYHOOK_CONTENT_DIR) / "shaders",
                                             [](const std::string& e) { std::fprintf(stderr, "%s\n", e.c_str()); });
    w->target = RenderTarget::Create(1280, 720, RenderTarget::Kind::Colour);
    if (!LoadModels(SKYHOOK_CONTENT_DIR, w->assets, &w->error)) {
      w->context.reset();
      return w;
    }
    BuildOutdoorScene(w->assets, w->list);
    return w;
  }();
  return world;
}

void Frame(benchmark::State& state, int quality) {
  World* w = Shared();
  if (!w->context) {
    state.SkipWithError(("no OpenGL ES context: " + w->error).c_str());
    return;
  }
  w->renderer->SetQuality(quality);
  RenderStats stats;
  for (auto _ : state) {
    stats = w->renderer->Render(w->list, *w->target);
    glFinish();  // the software renderer works behind the call; count the whole frame
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["triangles"] = double(stats.triangles);
  state.counters["terrain_triangles"] = double(stats.terrainTriangles);
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["instances"] = stats.instancesDrawn;
  state.counters["within_budget"] = stats.triangles <= w->renderer->Quality().triangleBudget ? 1 : 0;
}

void BM_OutdoorVeryLow(benchmark::State& state) { Frame(state, 0); }
void BM_OutdoorLow(benchmark::State& state) { Frame(state, 1); }
void BM_OutdoorMedium(benchmark::State& state) { Frame(state, 2); }
void BM_OutdoorHigh(benchmark::State& state) { Frame(state, 3); }
BENCHMARK(BM_OutdoorVeryLow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_OutdoorLow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_OutdoorMedium)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_OutdoorHigh)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
}  // namespace sky::render::testing
