// What the objectives add to a frame: a helicopter flying through a row of 40 live checkpoint volumes with
// 10 traffic aircraft chasing targets, against the same flight without them. Goal: the difference stays
// under 0.1 ms per frame.
#include <benchmark/benchmark.h>

#include <string>

#include <fmt/format.h>

#include "objectives/RegisterObjectiveTypes.h"
#include "platform/base/Log.h"
#include "platform/cameras/RegisterCameraTypes.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Transform.h"

namespace sky {
namespace {

constexpr int kTriggers = 40;
constexpr int kAircraft = 10;
constexpr float kSpacing = 20.0f;  // metres between checkpoint volumes

std::string SceneJson(bool withObjectives) {
  std::string nodes = R"({"name": "Heli", "tag": "Player", "components": [
    {"type": "RigidBody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [2, 2, 6]}]})";
  if (withObjectives) {
    for (int i = 0; i < kTriggers; ++i) {
      // Kinds that stay open, so every crossing fires an entry and a leave.
      const char* kind = i % 2 ? "theChase" : "CrashSite";
      nodes += fmt::format(R"(, {{"name": "Gate{}", "transform": {{"position": [{}, 0, 0]}}, "components": [
        {{"type": "BoxCollider", "isTrigger": true, "size": [8, 8, 8]}},
        {{"type": "CheckPoints", "setCheckPoint": "{}"}}]}})", i, i * kSpacing, kind);
    }
    for (int i = 0; i < kAircraft; ++i) {
      nodes += fmt::format(R"(, {{"id": {}, "name": "Target{}", "transform": {{"position": [{}, 300, 5000]}}}},
        {{"name": "Plane{}", "transform": {{"position": [{}, 200, 0]}},
         "components": [{{"type": "AirplaneAI", "target": {{"ref": {}}}, "speed": 40}}]}})",
                           100 + i, i, i * 50, i, i * 30, 100 + i);
    }
  }
  return "{\"nodes\": [" + nodes + "]}";
}

void RunFlight(benchmark::State& state, bool withObjectives) {
  Log::SetPrinting(false);
  EngineOptions options;
  options.contentDir = SKYHOOK_CONTENT_DIR;
  Engine engine(options);
  RegisterPhysicsTypes(engine.Types());
  RegisterRenderTypes(engine.Types());
  RegisterCameraTypes(engine.Types());
  RegisterObjectiveTypes(engine.Types());
  engine.LoadSceneJson(SceneJson(withObjectives), "ObjectivesBench");
  Transform& heli = engine.FindByName("Heli")->GetTransform();
  const float course = kTriggers * kSpacing;
  float x = -10.0f;
  for (auto _ : state) {
    // 60 m/s along the row, round again at the end.
    x += 1.0f;
    if (x > course) x = -10.0f;
    heli.SetPosition({x, 0.0f, 0.0f});
    engine.RunFrame(1.0 / 60.0);
  }
  state.counters["triggers"] = withObjectives ? kTriggers : 0;
  state.counters["aircraft"] = withObjectives ? kAircraft : 0;
}

void BM_FlightFrameWithoutObjectives(benchmark::State& state) { RunFlight(state, false); }
void BM_FlightFrameWith40TriggersAnd10Aircraft(benchmark::State& state) { RunFlight(state, true); }
BENCHMARK(BM_FlightFrameWithoutObjectives)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlightFrameWith40TriggersAnd10Aircraft)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky
