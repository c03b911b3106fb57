// The in-level HUD (content/templates/UI/Hud.json) on the gameplay screen at 1280x720: one engine frame with the
// HUD's hooks (progress bar filling, gauges), a countdown text and the bar changing, then its layout, draw list
// and sprite batch — what a rendered frame costs the HUD on the CPU. Budget: under 0.5 ms per frame.
#include <benchmark/benchmark.h>

#include "hud/RegisterHudTypes.h"
#include "hud/UI_Manager.h"
#include "platform/base/Log.h"
#include "platform/render/SpriteBatch.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/ui/RegisterUiTypes.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"

namespace sky {
namespace {

struct HudScreen {
  Engine engine;
  HeadlessRunner runner{engine};
  UiSystem& ui;
  UiDrawList list;
  render::SpriteBatch batch;

  static EngineOptions Options() {
    EngineOptions o;
    o.contentDir = SKYHOOK_CONTENT_DIR;
    return o;
  }
  HudScreen() : engine(Options()), ui(engine.System<UiSystem>()) {
    Log::SetPrinting(false);
    RegisterUiTypes(engine.Types());
    RegisterHudTypes(engine.Types());
    engine.LoadSceneJson(R"({"nodes": [{"template": "UI/Hud", "name": "HUD"}]})", "Bench");
    ui.SetScreenSize({1280, 720});
    runner.Frame();
    UI_Manager& hud = *UI_Manager::instance.Get();
    hud.ShowTimer();
    hud.progressUI.Get()->SetActive(true);
    hud.progressBool = true;
    runner.Frame();
    ui.BuildDrawList(list);  // sprites and glyph atlases load once
  }
};

void BM_HudFrameAndDraw(benchmark::State& state) {
  HudScreen s;
  UI_Manager& hud = *UI_Manager::instance.Get();
  int frame = 0;
  for (auto _ : state) {
    hud.SetTimerText("0" + std::to_string(frame / 3600 % 10) + ":" + std::to_string(10 + frame / 60 % 50));
    s.runner.Frame();
    s.ui.BuildDrawList(s.list);
    s.batch.Clear();
    ToSpriteBatch(s.list, s.batch);
    benchmark::DoNotOptimize(s.batch.Sprites().data());
    ++frame;
  }
  state.counters["quads"] = static_cast<double>(s.list.quads.size());
}
BENCHMARK(BM_HudFrameAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky
