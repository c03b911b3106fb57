// A 300-widget screen: 100 card buttons in a 10 x 10 grid, each a sliced frame with an icon and a two-word
// label, under one canvas. Measures the layout pass, the hit test, and layout plus draw list plus sprite batch (what
// a rendered frame costs the UI on the CPU). Goal: layout and draw under 1 ms per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/base/Log.h"
#include "platform/render/SpriteBatch.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/ui/Image.h"
#include "platform/ui/RegisterUiTypes.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"

namespace sky {
namespace {

std::string ScreenJson() {
  std::string cards;
  for (int i = 0; i < 100; ++i) {
    const int x = -855 + (i % 10) * 190, y = 430 - (i / 10) * 96;
    if (!cards.empty()) cards += ",";
    cards += R"({"name": "Card)" + std::to_string(i) + R"(", "components": [
      {"type": "UiRect", "anchoredPosition": [)" + std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [180, 88]},
      {"type": "Image", "sprite": "frame_panel", "imageType": "Sliced"}, {"type": "Button"}], "children": [
      {"name": "Icon", "components": [{"type": "UiRect", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
        "anchoredPosition": [8, 0], "sizeDelta": [60, 60]}, {"type": "Image", "sprite": "coin"}]},
      {"name": "Label", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-80, -10],
        "anchoredPosition": [36, 0]}, {"type": "Text", "text": "Level <b>)" + std::to_string(i + 1) + R"(</b>", "fontSize": 28,
        "alignment": "MiddleCenter"}]}]})";
  }
  return R"({"nodes": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiRect"}], "children": [)" + cards +
         "]}]}";
}

struct Screen {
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
  Screen() : engine(Options()), ui(engine.System<UiSystem>()) {
    Log::SetPrinting(false);
    RegisterUiTypes(engine.Types());
    engine.LoadSceneJson(ScreenJson(), "Bench");
    ui.SetScreenSize({1280, 720});
    runner.Frame();
    ui.BuildDrawList(list);  // loads the sprites and glyph atlases once
  }
};

void BM_UiLayout300(benchmark::State& state) {
  Screen s;
  for (auto _ : state) s.ui.LayOut();
}
BENCHMARK(BM_UiLayout300)->Unit(benchmark::kMicrosecond);

void BM_UiLayoutAndDraw300(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    s.ui.BuildDrawList(s.list);
    s.batch.Clear();
    ToSpriteBatch(s.list, s.batch);
    benchmark::DoNotOptimize(s.batch.Sprites().data());
  }
  state.counters["quads"] = static_cast<double>(s.list.quads.size());
}
BENCHMARK(BM_UiLayoutAndDraw300)->Unit(benchmark::kMicrosecond);

// As above, with ten labels rewritten and ten fills changed every frame (a HUD's counters and bars).
void BM_UiFrameWithChanges300(benchmark::State& state) {
  Screen s;
  int frame = 0;
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) {
      Node* card = s.engine.FindByName("Card" + std::to_string(i * 10));
      card->FindChild("Label")->Get<Text>()->SetText("Score " + std::to_string(frame + i));
      card->Get<Image>()->color.a = 0.5f + 0.5f * static_cast<float>((frame + i) % 2);
    }
    ++frame;
    s.ui.BuildDrawList(s.list);
    s.batch.Clear();
    ToSpriteBatch(s.list, s.batch);
    benchmark::DoNotOptimize(s.batch.Sprites().data());
  }
}
BENCHMARK(BM_UiFrameWithChanges300)->Unit(benchmark::kMicrosecond);

// A whole headless frame of the engine with the screen live (the buttons' look refresh runs late in it),
// then the draw list as a rendered frame would build it.
void BM_UiEngineFrame300(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    s.runner.Frame();
    s.ui.BuildDrawList(s.list);
    s.batch.Clear();
    ToSpriteBatch(s.list, s.batch);
    benchmark::DoNotOptimize(s.batch.Sprites().data());
  }
}
BENCHMARK(BM_UiEngineFrame300)->Unit(benchmark::kMicrosecond);

void BM_UiHitTest300(benchmark::State& state) {
  Screen s;
  for (auto _ : state) benchmark::DoNotOptimize(s.ui.HitTest({640, 360}));
}
BENCHMARK(BM_UiHitTest300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky
