// The gameplay camera's image effects at 1280x720 on the software renderer: a frame of sky alone, the same
// frame with the whole chain (radial blur with grey, bloom, blur-dirt-glitch, distortion), the
// same chain with each effect drawn on its own instead of merged, and each effect alone. The chain's cost is the
// difference of the first two; its budget is 4 ms of wall time.
// The rasteriser works on its own threads, so every timing waits for the GPU (glFinish) and is wall time.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "effects/BloomEffect.h"
#include "effects/Distortion.h"
#include "effects/LookUpScript.h"
#include "effects/PostEffects.h"
#include "effects/RadialBlur.h"
#include "platform/base/Log.h"
#include "platform/render/GlContext.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"

namespace sky {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

// The effects as the gameplay camera has them, grey-out fully on (the failure sequence's end).
struct Effects {
  RadialBlur blur;
  BloomEffect bloom;
  PostEffects chain;
  Distortion distortion;
  Effects() {
    blur.blurMaterial = "radial_blur";
    blur.grayAmount = 1;
    bloom.bloomShader = "bloom";
    chain.blurMaterial = "radial_blur";
    chain.dirtMaterial = "lense_dirt";
    chain.glitchMat = "glitch";
    distortion.mat = "distortion";
  }
};

struct Setup {
  std::unique_ptr<render::GlContext> context;
  std::unique_ptr<render::Renderer> renderer;
  bool Make(benchmark::State& state) {
    Log::SetPrinting(false);
    std::string why;
    context = render::GlContext::CreateOffscreen(&why);
    if (!context) {
      state.SkipWithError(("no OpenGL ES context: " + why).c_str());
      return false;
    }
    renderer = std::make_unique<render::Renderer>(std::filesystem::path(SKYHOOK_CONTENT_DIR) / "shaders");
    renderer->SetQuality(5);  // full resolution: the chain runs at 1280x720
    return true;
  }
};

// CPU time of the whole process (the rasteriser's threads included), in seconds.
double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Times `work` in wall time, waiting for the GPU before and after. `process_cpu_ms` counts the CPU time of
// every thread per iteration: the work done, which holds steadier than wall time on a busy machine.
void TimeWall(benchmark::State& state, const std::function<void()>& work) {
  work();  // shaders compile and temporaries are made on first use, outside the timing
  glFinish();
  const double cpuStart = ProcessCpuSeconds();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    work();
    glFinish();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  if (state.iterations() > 0)
    state.counters["process_cpu_ms"] = (ProcessCpuSeconds() - cpuStart) * 1000.0 / double(state.iterations());
}

// An effect that draws only on its own: the chain cannot merge it with the ones after it (folds still ride).
class Alone final : public render::PostEffect {
 public:
  explicit Alone(render::PostEffect& effect) : effect_(effect) {}
  bool Active() const override { return effect_.Active(); }
  void Render(render::PostContext& c, const render::RenderTarget& s, render::RenderTarget& d) override {
    effect_.Render(c, s, d);
  }
  const render::EffectMaterial* Fold(render::FoldedEffect::Kind& kind) override { return effect_.Fold(kind); }

 private:
  render::PostEffect& effect_;
};

// A frame of sky with the effects `state.range(0)` picks (bit 0 blur, 1 bloom, 2 blur-dirt-glitch, 3 distortion),
// merged where they can be or, with `alone`, each drawn on its own (as before they could merge).
void Frame(benchmark::State& state, int which, bool alone = false) {
  Setup s;
  if (!s.Make(state)) return;
  auto target = render::RenderTarget::Create(kWidth, kHeight, render::RenderTarget::Kind::Colour);
  Effects e;
  Alone blur(e.blur), bloom(e.bloom), chain(e.chain), distortion(e.distortion);
  render::DrawList list;
  list.environment.fog = false;
  render::PostEffect* all[] = {&e.blur, &e.bloom, &e.chain, &e.distortion};
  render::PostEffect* alones[] = {&blur, &bloom, &chain, &distortion};
  for (int i = 0; i < 4; ++i)
    if (which & (1 << i)) list.effects.push_back(alone ? alones[i] : all[i]);
  TimeWall(state, [&] { s.renderer->Render(list, *target); });
}

// One effect from a sky picture to another picture of the same size.
void Pass(benchmark::State& state, const std::function<render::PostEffect&(Effects&)>& pick,
          const std::function<void(Effects&)>& adjust = {}) {
  Setup s;
  if (!s.Make(state)) return;
  auto scene = render::RenderTarget::Create(kWidth, kHeight, render::RenderTarget::Kind::Colour);
  auto out = render::RenderTarget::Create(kWidth, kHeight, render::RenderTarget::Kind::Colour);
  render::DrawList list;
  list.environment.fog = false;
  s.renderer->Render(list, *scene);
  Effects e;
  if (adjust) adjust(e);
  render::PostEffect& effect = pick(e);
  render::PostContext& fx = s.renderer->Effects();
  TimeWall(state, [&] {
    if (effect.Active()) effect.Render(fx, *scene, *out);
    fx.EndFrame();
  });
}

void BM_SkyOnly(benchmark::State& state) { Frame(state, 0); }
void BM_SkyWithEffectChain(benchmark::State& state) { Frame(state, int(state.range(0))); }
void BM_SkyWithEffectChainOneByOne(benchmark::State& state) { Frame(state, int(state.range(0)), true); }
void BM_RadialBlurGrey(benchmark::State& state) {
  Pass(state, [](Effects& e) -> render::PostEffect& { return e.blur; });
}
void BM_RadialBlurOff(benchmark::State& state) {  // the failure sequence before it starts: nothing to draw
  Pass(state, [](Effects& e) -> render::PostEffect& { return e.blur; },
       [](Effects& e) { e.blur.grayAmount = 0, e.blur.blurAmount = 0; });
}
void BM_Bloom(benchmark::State& state) {
  Pass(state, [](Effects& e) -> render::PostEffect& { return e.bloom; });
}
void BM_BlurDirtGlitch(benchmark::State& state) {
  Pass(state, [](Effects& e) -> render::PostEffect& { return e.chain; });
}
void BM_Distortion(benchmark::State& state) {
  Pass(state, [](Effects& e) -> render::PostEffect& { return e.distortion; });
}
void BM_Copy(benchmark::State& state) {  // the floor: one full-screen pass that reads one texel per pixel
  Setup s;
  if (!s.Make(state)) return;
  auto scene = render::RenderTarget::Create(kWidth, kHeight, render::RenderTarget::Kind::Colour);
  auto out = render::RenderTarget::Create(kWidth, kHeight, render::RenderTarget::Kind::Colour);
  TimeWall(state, [&] { s.renderer->Effects().Blit(*scene, *out, nullptr); });
}

// The floor under any chain of passes: 8 passes in a row (the time is for all 8), each drawing a small picture
// from the last one, so almost no pixels are shaded. What is left is what the software rasteriser spends on
// every pass whatever its size (waking its threads and waiting for all of them); it grows with the threads.
void BM_PassFixedCost(benchmark::State& state) {
  Setup s;
  if (!s.Make(state)) return;
  auto a = render::RenderTarget::Create(80, 45, render::RenderTarget::Kind::Colour);
  auto b = render::RenderTarget::Create(80, 45, render::RenderTarget::Kind::Colour);
  render::EffectMaterial copy("copy");
  constexpr int kPasses = 8;
  TimeWall(state, [&] {
    for (int i = 0; i < kPasses; ++i) s.renderer->Effects().Blit(i % 2 ? *b : *a, i % 2 ? *a : *b, &copy);
  });
}

BENCHMARK(BM_SkyOnly)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkyWithEffectChain)->Arg(15)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkyWithEffectChainOneByOne)->Arg(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Copy)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassFixedCost)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RadialBlurGrey)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RadialBlurOff)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bloom)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlurDirtGlitch)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Distortion)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sky
