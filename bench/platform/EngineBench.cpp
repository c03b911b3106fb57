// Engine core costs: per-frame hook dispatch (10,000 nodes x 2 components; goal under 20 ns a call),
// spawning a 50-node template (goal under 50 us), loading a 1,000-node scene (goal under 20 ms), and a load
// that fails at its last node (the error's line lookup runs only then).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/base/Log.h"
#include "platform/content/ContentError.h"
#include "platform/content/Template.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"

namespace sky {
namespace {

class Ticker : public Component {
 public:
  int ticks = 0;
  float speed = 1;
  static void Reflect(auto& r) {
    r.Field("ticks", &Ticker::ticks);
    r.Field("speed", &Ticker::speed);
  }
  void OnFrame() { ++ticks; }
};

class Mover : public Component {
 public:
  Vec3 velocity{0, 1, 0};
  Ref<Node> target;
  static void Reflect(auto& r) {
    r.Field("velocity", &Mover::velocity);
    r.Field("target", &Mover::target);
  }
  void OnFrame() { velocity.x += 1; }
};

void Register(TypeRegistry& r) {
  r.Register<Ticker>("Ticker");
  r.Register<Mover>("Mover");
}

void BM_FrameHookDispatch(benchmark::State& state) {
  Log::SetPrinting(false);
  Engine engine;
  Register(engine.Types());
  Scene& scene = engine.CreateScene("Bench");
  for (int i = 0; i < 10000; ++i) {
    Node& n = engine.CreateNode("N" + std::to_string(i), nullptr, &scene);
    n.Add<Ticker>();
    n.Add<Mover>();
  }
  HeadlessRunner runner(engine);
  engine.GetTime().SetFixedDeltaTime(0);  // hooks only, no physics steps
  runner.Frame();                          // first activations
  for (auto _ : state) runner.Frame();
  state.counters["ns_per_component_call"] =
      benchmark::Counter(20000.0 * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Log::SetPrinting(true);
}
BENCHMARK(BM_FrameHookDispatch)->Unit(benchmark::kMicrosecond);

void BM_Spawn50NodeTemplate(benchmark::State& state) {
  Log::SetPrinting(false);
  Engine engine;
  Register(engine.Types());
  engine.CreateScene("Bench");
  // The prototype: a root, 7 branches of 7 leaves (50 nodes), two components each, inner references.
  Scene& holder = engine.TemplateScene();
  Node& root = engine.CreateNode("Root", nullptr, &holder);
  root.Add<Ticker>();
  for (int b = 0; b < 7; ++b) {
    Node& branch = engine.CreateNode("B" + std::to_string(b), &root);
    branch.Add<Ticker>();
    branch.Add<Mover>()->target = &root;
    for (int l = 0; l < 6; ++l) {
      Node& leaf = engine.CreateNode("L" + std::to_string(l), &branch);
      leaf.Add<Ticker>();
      leaf.Add<Mover>()->target = &branch;
    }
  }
  Node& extra = engine.CreateNode("Extra", &root);
  extra.Add<Ticker>();
  HeadlessRunner runner(engine);
  for (auto _ : state) {
    Node* n = engine.Clone(root);
    benchmark::DoNotOptimize(n);
    state.PauseTiming();
    engine.Destroy(*n);
    runner.Frame();
    state.ResumeTiming();
  }
  Log::SetPrinting(true);
}
BENCHMARK(BM_Spawn50NodeTemplate)->Unit(benchmark::kMicrosecond);

std::string SceneOf(int nodes) {
  std::string json = "{\"nodes\": [";
  for (int i = 0; i < nodes; ++i) {
    if (i) json += ",";
    json += "{\"id\": " + std::to_string(i + 1) + ", \"name\": \"N" + std::to_string(i) +
            "\", \"tag\": \"T\", \"transform\": {\"position\": [" + std::to_string(i) +
            ", 0, 0], \"rotation\": [0, 90, 0]}, \"components\": [{\"type\": \"Ticker\", \"speed\": 2.5}, "
            "{\"type\": \"Mover\", \"velocity\": [1, 2, 3], \"target\": {\"ref\": " + std::to_string(i / 2 + 1) + "}}]}";
  }
  return json + "]}";
}

void BM_Load1000NodeScene(benchmark::State& state) {
  Log::SetPrinting(false);
  Engine engine;
  Register(engine.Types());
  HeadlessRunner runner(engine);
  std::string json = SceneOf(1000);
  for (auto _ : state) {
    Scene& s = engine.LoadSceneJson(json, "Big", LoadMode::Single);
    benchmark::DoNotOptimize(&s);
    state.PauseTiming();
    engine.UnloadScene(s);
    runner.Frame();
    state.ResumeTiming();
  }
  Log::SetPrinting(true);
}
BENCHMARK(BM_Load1000NodeScene)->Unit(benchmark::kMillisecond);

// A bad value in the last node of a 1,000-node scene: the whole failed load, with the line and column of the
// value found from the text afterwards.
void BM_FailAtTheEndOf1000NodeScene(benchmark::State& state) {
  Log::SetPrinting(false);
  Engine engine;
  Register(engine.Types());
  std::string json = SceneOf(1000);
  json.replace(json.rfind("\"speed\": 2.5"), 13, "\"speed\": \"x\"");
  int line = 0;
  for (auto _ : state) {
    try {
      engine.LoadSceneJson(json, "Bad", LoadMode::Additive, "scenes/Bad.json");
    } catch (const ContentError& e) {
      line = e.Line();
    }
  }
  if (line != 1) state.SkipWithError("the error did not name its line");
  Log::SetPrinting(true);
}
BENCHMARK(BM_FailAtTheEndOf1000NodeScene)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sky
