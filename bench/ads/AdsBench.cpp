// An ad callback burst: 100 ad loads of the facade come back in one frame from the ads layer's worker, are
// posted onto the main loop and handled there (stored, logged, handlers attached). Measured: the main thread's
// CPU time for that whole frame (the hand-over to the worker waits without spending CPU). Budget: under 1 ms,
// so a burst never stalls a frame. Also the same frame with nothing due, for comparison.
#include <benchmark/benchmark.h>

#include <time.h>

#include "ads/AdsPluginScript.h"
#include "app/RegisterAllTypes.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/services/AdsService.h"

namespace sky {
namespace {

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct AdsFrame {
  Engine engine{[] {
    EngineOptions o;
    o.contentDir = SKYHOOK_CONTENT_DIR;
    return o;
  }()};
  HeadlessRunner runner{engine};
  AdsService& ads = engine.System<AdsService>();

  AdsFrame() {
    Log::SetPrinting(false);
    RegisterAllTypes(engine.Types());
    engine.LoadSceneJson(R"({"nodes": [{"name": "Ads", "components": [{"type": "AdsPluginScript"}]}]})", "Bench");
    for (int i = 0; i < 60; ++i) runner.Frame();  // initialised
  }
};

void BM_AdCallbackBurstFrame(benchmark::State& state) {
  AdsFrame f;
  AdsPluginScript& facade = *AdsPluginScript::instance.Get();
  const int burst = static_cast<int>(state.range(0));
  double worst = 0;
  for (auto _ : state) {
    for (int i = 0; i < burst; ++i) facade.RequestInterstitial();
    // Frame by frame until the one that delivers the loads; that frame's CPU is the measure.
    double spent = -1;
    for (int frame = 0; frame < 120 && spent < 0; ++frame) {
      const std::uint64_t before = f.ads.CallbacksRun();
      const double start = ThreadCpuSeconds();
      f.runner.Frame();
      const double used = ThreadCpuSeconds() - start;
      const std::uint64_t arrived = f.ads.CallbacksRun() - before;
      if (arrived == 0) continue;
      if (arrived != static_cast<std::uint64_t>(burst)) {
        state.SkipWithError("the burst did not arrive in one frame");
        return;
      }
      spent = used;
    }
    worst = std::max(worst, spent);
    state.SetIterationTime(spent);
  }
  state.counters["worst_frame_ms"] = worst * 1e3;
  state.counters["callbacks"] = burst;
}
BENCHMARK(BM_AdCallbackBurstFrame)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_IdleFrame(benchmark::State& state) {
  AdsFrame f;
  for (auto _ : state) {
    const double start = ThreadCpuSeconds();
    f.runner.Frame();
    state.SetIterationTime(ThreadCpuSeconds() - start);
  }
}
BENCHMARK(BM_IdleFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky
