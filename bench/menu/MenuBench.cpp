// The main menu's costs, headless on the virtual clock: entering the menu scene from a level (the scene load
// itself: file, objects, wakes and first activations; not the loading screen's two seconds), budget 0.3 s of
// real time; and one menu frame with the hangar open (the turning platform with its helicopter, the carousel
// easing, the screens' layout, the scene's draw list and the UI's sprite batch), budget 1 ms of CPU.
#include <benchmark/benchmark.h>

#include "app/RegisterAllTypes.h"
#include "core/BaseScene.h"
#include "core/CustomSceneManager.h"
#include "level/GameManager.h"
#include "menu/JetSelection.h"
#include "menu/MenueManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteBatch.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"

namespace sky {
namespace {

struct Game {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<HeadlessRunner> runner;

  Game() {
    Log::SetPrinting(false);
    EngineOptions o;
    o.contentDir = SKYHOOK_CONTENT_DIR;  // no data folder: the saved state stays in memory
    engine = std::make_unique<Engine>(std::move(o));
    RegisterAllTypes(engine->Types());
    engine->System<UiSystem>().SetScreenSize({1280, 720});
    runner = std::make_unique<HeadlessRunner>(*engine);
    BaseScene::Load(*engine);
    runner->RunUntil([&] { return Ready("MainMenue"); }, 10'000);
  }
  ~Game() { Log::SetPrinting(true); }
  bool Ready(const char* name) {
    Scene* s = engine->FindScene(name);
    CustomSceneManager* scenes = CustomSceneManager::instance.Get();
    return s && s->IsLive() && scenes && !scenes->IsLoading();
  }
};

void BM_EnterMenuFromLevel(benchmark::State& state) {
  Game g;
  CustomSceneManager& scenes = *CustomSceneManager::instance.Get();
  scenes.LoadSceneAsync("Envoirnment_b", GameSession::Story);
  g.runner->RunUntil([&] { return g.Ready("Envoirnment_b") && GameManager::instance.Get(); }, 10'000);
  if (Scene* old = g.engine->FindScene("MainMenue")) g.engine->UnloadScene(*old);  // the manager unloads it
  g.runner->Run(2);
  if (!GameManager::instance.Get()) state.SkipWithError("the level did not start");
  for (auto _ : state) {
    Scene& menu = g.engine->LoadScene("MainMenue", LoadMode::Additive);
    g.runner->Run(2);  // wakes, then first activations: the menu shows its account and its helicopter
    if (!MenueManager::instance.Get() || !JetSelection::instance.Get()) state.SkipWithError("the menu did not start");
    state.PauseTiming();
    g.engine->UnloadScene(menu);
    g.runner->Run(1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EnterMenuFromLevel)->Unit(benchmark::kMillisecond);

void BM_MenuFrameWithTheHangarOpen(benchmark::State& state) {
  Game g;
  Scene* menu = g.engine->FindScene("MainMenue");
  Node* hangarButton = menu ? menu->Find("Menu/Main/HangarButton") : nullptr;
  if (!hangarButton) {
    state.SkipWithError("no hangar button");
    return;
  }
  hangarButton->Get<Button>()->Click();
  g.runner->Run(60);
  JetSelection::instance.Get()->carousel->Next();  // the carousel eases and the cards scale during the run
  RenderSystem& rs = g.engine->System<RenderSystem>();
  UiSystem& ui = g.engine->System<UiSystem>();
  render::DrawList scene;
  UiDrawList list;
  render::SpriteBatch batch;
  ui.BuildDrawList(list);  // sprites and glyph atlases load once
  int frame = 0;
  for (auto _ : state) {
    g.runner->Frame();
    rs.BuildDrawList(scene);
    ui.BuildDrawList(list);
    batch.Clear();
    ToSpriteBatch(list, batch);
    benchmark::DoNotOptimize(batch.Sprites().data());
    if (++frame % 240 == 0) JetSelection::instance.Get()->carousel->Step(frame % 480 == 0 ? 1 : -1);
  }
  state.counters["quads"] = static_cast<double>(list.quads.size());
  state.counters["meshes"] = static_cast<double>(scene.meshes.size());
}
BENCHMARK(BM_MenuFrameWithTheHangarOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky
