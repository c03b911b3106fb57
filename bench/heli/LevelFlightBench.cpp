// A headless level flight on the virtual clock: the gameplay scene with a catalogue helicopter flown by the
// autopilot through the rings-and-race level of the objectives chapter (take-off, then every open checkpoint),
// the whole game running (world, HUD, cameras, objectives). Reports game seconds flown per real second on
// this core; the goal is at least 200x real time.
#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/RegisterAllTypes.h"
#include "core/BaseScene.h"
#include "core/CustomSceneManager.h"
#include "core/DataHandler.h"
#include "heli/Autopilot.h"
#include "heli/HeliMainEngine.h"
#include "hud/UI_Manager.h"
#include "level/GameManager.h"
#include "objectives/CheckPoints.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Node.h"

namespace sky {
namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_HeadlessLevelFlight(benchmark::State& state) {
  Log::SetPrinting(false);
  double gameSeconds = 0, realSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EngineOptions o;
    o.contentDir = SKYHOOK_CONTENT_DIR;  // no data folder: the saved state stays in memory
    Engine engine(o);
    RegisterAllTypes(engine.Types());
    BaseScene::Load(engine);
    for (int i = 0; i < 60 * 7; ++i) engine.RunFrame(kFrame);
    while (CustomSceneManager::instance.Get()->IsLoading()) engine.RunFrame(kFrame);
    GameData& d = DataHandler::Instance()->data;
    d.selectedChapterIndex = 1;
    d.selectedLevelIndex = 0;
    d.selectedHeliIndex = 1;
    CustomSceneManager::instance.Get()->LoadSceneAsync("Envoirnment_b", GameSession::Story);
    while (CustomSceneManager::instance.Get()->IsLoading()) engine.RunFrame(kFrame);
    for (int i = 0; i < 3; ++i) engine.RunFrame(kFrame);
    UI_Manager::instance.Get()->OnConfirmBreafing();
    GameManager& gm = *GameManager::instance.Get();
    auto* pilot = gm.playerHeli->Add<Autopilot>();
    pilot->TakeOff();
    state.ResumeTiming();

    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    std::vector<const Node*> done;
    while (gm.GetOutcome() == GameManager::Outcome::Playing && frames < 60 * 240) {
      if (pilot->Idle()) {
        for (CheckPoints* cp : gm.theLevel->GetAllInChildren<CheckPoints>(false)) {
          if (std::find(done.begin(), done.end(), &cp->GetNode()) != done.end()) continue;
          done.push_back(&cp->GetNode());
          Vec3 at = cp->GetTransform().Position();
          if (auto* box = cp->GetNode().Get<BoxCollider>()) at += box->center;
          pilot->FlyThrough(at);
          break;
        }
      }
      engine.RunFrame(kFrame);
      ++frames;
    }
    realSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gameSeconds += frames * kFrame;
    if (gm.GetOutcome() != GameManager::Outcome::Completed) state.SkipWithError("the level was not completed");
  }
  state.counters["game_s"] = gameSeconds / double(state.iterations());
  state.counters["x_real_time"] = realSeconds > 0 ? gameSeconds / realSeconds : 0;
}
BENCHMARK(BM_HeadlessLevelFlight)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace sky
