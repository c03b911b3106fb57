// The gameplay camera's image effects at 1280x720 on the software renderer: a frame of sky alone, and the same
// frame with the whole chain (radial blur with grey, bloom, blur-dirt-glitch, look-up table, distortion). The
// chain's cost is the difference; its budget is 4 ms. Each frame is read back so the GPU work is counted.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "effects/BloomEffect.h"
#include "effects/Distortion.h"
#include "effects/PostEffects.h"
#include "effects/RadialBlur.h"
#include "platform/base/Log.h"
#include "platform/render/GlContext.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"

namespace sky {
namespace {

void Frame(benchmark::State& state, bool withEffects) {
  Log::SetPrinting(false);
  std::string why;
  auto context = render::GlContext::CreateOffscreen(&why);
  if (!context) {
    state.SkipWithError(("no OpenGL ES context: " + why).c_str());
    return;
  }
  render::Renderer renderer(std::filesystem::path(SKYHOOK_CONTENT_DIR) / "shaders");
  renderer.SetQuality(5);  // full resolution: the chain runs at 1280x720
  auto target = render::RenderTarget::Create(1280, 720, render::RenderTarget::Kind::Colour);
  auto probe = render::RenderTarget::Create(1, 1, render::RenderTarget::Kind::Colour);
  RadialBlur blur;
  blur.blurMaterial = "radial_blur";
  blur.grayAmount = 1;
  BloomEffect bloom;
  bloom.bloomShader = "bloom";
  PostEffects chain;
  chain.blurMaterial = "radial_blur";
  chain.dirtMaterial = "lense_dirt";
  chain.glitchMat = "glitch";
  Distortion distortion;
  distortion.mat = "distortion";
  render::DrawList list;
  list.environment.fog = false;
  if (withEffects) list.effects = {&blur, &bloom, &chain, &distortion};
  renderer.Render(list, *target);  // shaders compile on first use, outside the timing
  for (auto _ : state) {
    renderer.Render(list, *target);
    renderer.Effects().Blit(*target, *probe, nullptr);
    benchmark::DoNotOptimize(probe->ReadPixels());  // waits for the frame
  }
}

void BM_SkyOnly(benchmark::State& state) { Frame(state, false); }
void BM_SkyWithEffectChain(benchmark::State& state) { Frame(state, true); }
BENCHMARK(BM_SkyOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkyWithEffectChain)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sky
