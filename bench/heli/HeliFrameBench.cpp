// The flight component work of one frame for the test helicopter in the air: HeliMainEngine's per-frame steps
// (with the height ray), one physics step's forces and attitude, and both rotors. Goal: under 5 microseconds.
#include <benchmark/benchmark.h>

#include "heli/Autopilot.h"
#include "heli/BladeController.h"
#include "platform/input/InputSystem.h"
#include "heli/HeliMainEngine.h"
#include "heli/RegisterHeliTypes.h"
#include "platform/base/Log.h"
#include "platform/audio/AudioTypes.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/engine/Engine.h"

namespace sky {
namespace {

// Times the component hooks alone: the scene flies until the helicopter is up, then the loop calls
// the hooks directly and never runs an engine frame, so the engine's own per-frame work stays out
// of the figure.
void BM_HeliFlightComponentsPerFrame(benchmark::State& state) {
  Log::SetPrinting(false);
  EngineOptions options;
  options.contentDir = SKYHOOK_CONTENT_DIR;
  Engine engine(options);
  RegisterPhysicsTypes(engine.Types());
  RegisterAudioTypes(engine.Types());
  RegisterHeliTypes(engine.Types());
  engine.LoadScene("FlightTest");
  Node* node = engine.FindByName("Heli");
  auto* heli = node->Get<HeliMainEngine>();
  auto* pilot = node->Add<Autopilot>();
  pilot->TakeOff();
  // Ends when the pilot goes idle or after 1800 frames, 30 s of game time, so a take-off that
  // never finishes cannot hang the run.
  for (int i = 0; i < 60 * 30 && !pilot->Idle(); ++i) engine.RunFrame(1.0 / 60.0);
  pilot->SetEnabled(false);
  // With the pilot disabled, these fixed stick values stay the input for the whole timed loop.
  auto& axes = engine.System<InputSystem>();
  axes.SetAxis("Vertical", 0.5f);
  axes.SetAxis("Horizontal", 0.3f);
  BladeController* main = heli->MainBlade.Get();
  BladeController* tail = heli->SubBlade.Get();
  for (auto _ : state) {
    heli->OnFrame();
    heli->OnPhysicsStep();
    main->OnFrame();
    tail->OnFrame();
  }
  // A 0 means the timings belong to a helicopter on the ground.
  state.counters["airborne"] = heli->isGrounded ? 0 : 1;
}
BENCHMARK(BM_HeliFlightComponentsPerFrame)->Unit(benchmark::kMicrosecond);

// The whole-frame counterpart: the pilot stays enabled and RunFrame itself is timed.
void BM_FlightTestFrame(benchmark::State& state) {
  Log::SetPrinting(false);
  EngineOptions options;
  options.contentDir = SKYHOOK_CONTENT_DIR;
  Engine engine(options);
  RegisterPhysicsTypes(engine.Types());
  RegisterAudioTypes(engine.Types());
  RegisterHeliTypes(engine.Types());
  engine.LoadScene("FlightTest");
  auto* pilot = engine.FindByName("Heli")->Add<Autopilot>();
  pilot->TakeOff();
  pilot->FlyTo({0, 0, 3000});
  // 1200 untimed frames, 20 s of game time, put take-off and scene start-up before the
  // measurement.
  for (int i = 0; i < 60 * 20; ++i) engine.RunFrame(1.0 / 60.0);
  for (auto _ : state) engine.RunFrame(1.0 / 60.0);
}
BENCHMARK(BM_FlightTestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky
