// Real time of the level flow's loads, headless on the virtual clock (the game-time waits pass at once):
// boot to an interactive main menu, and the gameplay scene's own load (file, objects, level start) without the
// loading screen's minimum time.
#include <benchmark/benchmark.h>

#include "app/RegisterAllTypes.h"
#include "core/BaseScene.h"
#include "core/CustomSceneManager.h"
#include "level/GameManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/scene/Scene.h"

namespace sky {
namespace {

std::unique_ptr<Engine> MakeEngine() {
  EngineOptions o;
  o.contentDir = SKYHOOK_CONTENT_DIR;  // no data folder: the saved state stays in memory
  auto engine = std::make_unique<Engine>(std::move(o));
  // The program's own list, so a module added later is never missing here.
  RegisterAllTypes(engine->Types());
  return engine;
}

bool MenuReady(Engine& engine) {
  Scene* menu = engine.FindScene("MainMenue");
  CustomSceneManager* scenes = CustomSceneManager::instance.Get();
  return menu && menu->IsLive() && scenes && !scenes->IsLoading();
}

void BM_BootToMainMenu(benchmark::State& state) {
  Log::SetPrinting(false);
  uint64_t frames = 0;
  for (auto _ : state) {
    auto engine = MakeEngine();
    HeadlessRunner runner(*engine);
    BaseScene::Load(*engine);
    frames = runner.RunUntil([&] { return MenuReady(*engine); }, 10'000);
    if (!MenuReady(*engine)) state.SkipWithError("the main menu did not come up");
  }
  state.counters["frames"] = static_cast<double>(frames);
  Log::SetPrinting(true);
}
BENCHMARK(BM_BootToMainMenu)->Unit(benchmark::kMillisecond);

void BM_GameplaySceneLoad(benchmark::State& state) {
  Log::SetPrinting(false);
  auto engine = MakeEngine();
  HeadlessRunner runner(*engine);
  BaseScene::Load(*engine);
  runner.RunUntil([&] { return MenuReady(*engine); }, 10'000);
  for (auto _ : state) {
    Scene& level = engine->LoadScene("Envoirnment_b", LoadMode::Additive);
    runner.Run(3);  // level controller, chapter, mission: the level is started
    if (!GameManager::instance.Get()) state.SkipWithError("the level did not start");
    state.PauseTiming();
    engine->UnloadScene(level);
    runner.Run(1);
    state.ResumeTiming();
  }
  Log::SetPrinting(true);
}
BENCHMARK(BM_GameplaySceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sky
