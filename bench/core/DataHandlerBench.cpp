// A currency change end to end, as the game makes it: DataHandler::IncreamentData sets the amount, encodes
// the state, writes it atomically (flushed) to the data folder on this disk and reads it back. Each call is
// timed on its own for the percentiles; goal: p99 under 2 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "core/DataHandler.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

namespace sky {
namespace {

void BM_IncreamentData(benchmark::State& state) {
  Log::SetPrinting(false);
  const auto folder = std::filesystem::temp_directory_path() / ("skyhook-bench-dh-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  {
    EngineOptions o;
    o.contentDir = SKYHOOK_CONTENT_DIR;
    o.dataDir = folder;
    Engine engine(o);
    RegisterCoreTypes(engine.Types());
    engine.LoadSceneJson(R"({"nodes": [{"name": "Base", "components": [{"type": "DataHandler"}]}]})", "Base");
    engine.RunFrame(1.0 / 60);
    DataHandler* h = DataHandler::Instance();
    std::vector<double> us;
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      h->IncreamentData("cash", 1);
      us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(us.begin(), us.end());
    if (!us.empty()) {
      state.counters["p50_us"] = us[us.size() / 2];
      state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
      state.counters["max_us"] = us.back();
    }
  }
  std::filesystem::remove_all(folder);
  Log::SetPrinting(true);
}
BENCHMARK(BM_IncreamentData)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky
