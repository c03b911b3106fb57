// The gameplay scene as the player sees it: the real level ("Envoirnment_b", its HUD, helicopter, terrain,
// trees and effects), reached through the hangar's play button, the briefing's button and the engine switch,
// three seconds into the flight, drawn offscreen at 1280x720 on the software renderer, one whole engine frame per
// iteration (logic, physics, draw list, drawing, waiting for the rasteriser). One case per quality level.
// Counters: fps, process CPU per frame (every thread), draw calls, triangles, pixels of the world picture, the
// shadow map and the effect passes, the screen sprites with the pixels of their layer drawn again and laid over
// the picture, and the process's resident memory after drawing (of every level drawn so far in the process; the honest
// figure per level is BM_ResidentMemory's). LP_NUM_THREADS sets the rasteriser's threads.
// Also: the level's frame without drawing (logic and physics, one core), and how frame and load cost grow
// with the world's objects at 1x, 4x and 16x (the places and the trees copied across the island).
// BM_ResidentMemory: what the game holds resident in a level per quality level, each in a fresh process.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "app/Heap.h"
#include "app/RegisterAllTypes.h"
#include "core/BaseScene.h"
#include "core/CustomSceneManager.h"
#include "level/GameManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/render/CompilerCode.h"
#include "platform/render/GlContext.h"
#include "platform/render/TerrainRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

namespace sky {
namespace {

// Resident memory of this process in MiB (Linux).
double ResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      status >> kb;
      return kb / 1024.0;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

// The process's resident memory by kind, in MiB (Linux): all of it, the anonymous part (heap, the GL driver's
// buffers and compiled shaders, stacks) and the rest (mapped program and library code and data).
struct Resident {
  double total = 0, anonymous = 0;
  double heapInUse = 0, heapFree = 0;  // the C library's heap (part of the anonymous memory)
  double FileBacked() const { return total - anonymous; }
};

Resident ReadResident() {
  std::ifstream rollup("/proc/self/smaps_rollup");
  Resident r;
  std::string key;
  double kb = 0;
  while (rollup >> key) {
    if (key == "Rss:" && rollup >> kb) r.total = kb / 1024.0;
    else if (key == "Anonymous:" && rollup >> kb) r.anonymous = kb / 1024.0;
    rollup.ignore(1 << 12, '\n');
  }
  if (r.total == 0) r.total = ResidentMiB();
#ifdef __GLIBC__
  const struct mallinfo2 heap = mallinfo2();
  r.heapInUse = double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
  r.heapFree = double(heap.fordblks) / (1024.0 * 1024.0);
#endif
  return r;
}

// Resident memory of the shader compiler library's code (its executable mappings), in MiB (Linux).
double CompilerCodeMiB() {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inCompiler = false;
  double kb = 0;
  while (std::getline(smaps, line)) {
    unsigned long lo = 0, hi = 0;
    char perms[8] = {};
    int pathAt = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx %7s %*s %*s %*s %n", &lo, &hi, perms, &pathAt) >= 3 && pathAt > 0) {
      inCompiler = std::string_view(perms) == "r-xp" && render::IsCompilerLibrary(line.substr(size_t(pathAt)));
    } else if (inCompiler && line.rfind("Rss:", 0) == 0) {
      kb += std::atof(line.c_str() + 4);
    }
  }
  return kb / 1024.0;
}

// CPU time of the whole process (the rasteriser's threads included), in milliseconds: steadier than wall time
// on a busy machine.
double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-3;
}

struct Level {
  int quality = -1;          // set before the boot (as the settings do) when >= 0
  int drawEvery = 0;         // > 0: drawn from the boot on, every this many frames (the probe); 0: only once flying
  bool keepCompilerCode = false;  // the renderer leaves the driver's shader compiler code resident
  Resident menuResident;     // with drawEvery: on the main menu, after it has been drawn for two seconds

  std::unique_ptr<render::GlContext> context;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<render::Renderer> renderer;
  std::unique_ptr<render::RenderTarget> target;
  std::unique_ptr<HeadlessRunner> runner;
  std::string error;
  double loadMs = 0;  // from the play button to the level built (with its copies)

  ~Level() {
    if (engine) engine->System<RenderSystem>().Detach();
  }

  template <class Widget>
  bool Press(const char* scene, const char* path) {
    Scene* s = engine->FindScene(scene);
    Node* node = s ? s->Find(path) : nullptr;
    Widget* w = node ? node->Get<Widget>() : nullptr;
    if (!w) {
      error = std::string(path) + " is missing";
      return false;
    }
    if constexpr (std::is_same_v<Widget, Toggle>) w->SetIsOn(!w->IsOn());
    else w->onClick.Invoke();
    return true;
  }

  // `copies` - 1 more sets of the world's places and trees, spread over the island.
  void MultiplyWorld(int copies) {
    Scene* level = engine->FindScene("Envoirnment_b");
    Node* places = level ? level->Find("World/Places") : nullptr;
    TerrainRenderer* terrain = TerrainRenderer::Active(*engine);
    std::uint32_t seed = 12345;
    auto next = [&seed] {  // a fixed sequence: every run builds the same world
      seed = seed * 1664525u + 1013904223u;
      return float(seed >> 8) / float(1u << 24);
    };
    const std::vector<render::TreeInstance> trees = terrain ? terrain->TreeInstances() : std::vector<render::TreeInstance>{};
    for (int c = 1; c < copies; ++c) {
      if (places) {
        Node* copy = engine->Clone(*places, places->Parent());
        copy->GetTransform().SetPosition(places->GetTransform().Position() + Vec3{(next() - 0.5f) * 1500, 0, (next() - 0.5f) * 1500});
      }
      if (terrain)
        for (render::TreeInstance t : trees) {
          t.position.x = std::clamp(t.position.x + (next() - 0.5f) * 0.05f, 0.0f, 1.0f);
          t.position.z = std::clamp(t.position.z + (next() - 0.5f) * 0.05f, 0.0f, 1.0f);
          terrain->TreeInstances().push_back(t);
        }
    }
  }

  bool Start(int copies = 1) {
    Log::SetPrinting(false);
    context = render::GlContext::CreateOffscreen(&error);
    if (!context) return false;
    EngineOptions o;
    o.contentDir = SKYHOOK_CONTENT_DIR;  // no data folder: the saved state stays in memory
    engine = std::make_unique<Engine>(std::move(o));
    RegisterAllTypes(engine->Types());
    if (drawEvery > 0) engine->System<app::HeapTrimmer>();  // the probe keeps the heap as the program does
    renderer = std::make_unique<render::Renderer>(engine->ContentDir() / "shaders");
    renderer->SetReleaseCompilerCode(!keepCompilerCode);
    target = render::RenderTarget::Create(1280, 720, render::RenderTarget::Kind::Colour);
    runner = std::make_unique<HeadlessRunner>(*engine);
    if (quality >= 0) engine->System<RenderSystem>().SetQualityLevel(quality);
    std::uint64_t frame = 0;
    if (drawEvery > 0) {
      engine->System<RenderSystem>().Attach(renderer.get(), target.get());
    }
    // Every frame goes through here, so the probe draws what the player would see at its cadence.
    auto step = [&] {
      if (drawEvery > 0) engine->SetRenderEnabled(frame % std::uint64_t(drawEvery) == 0);
      ++frame;
      runner->Frame();
    };
    auto runUntil = [&](const std::function<bool()>& done, int maxFrames) {
      for (int i = 0; i < maxFrames && !done(); ++i) step();
    };
    auto run = [&](int frames) { runUntil([] { return false; }, frames); };
    BaseScene::Load(*engine);
    auto loaded = [&](const char* scene) {
      Scene* s = engine->FindScene(scene);
      return s && s->IsLive() && !CustomSceneManager::instance.Get()->IsLoading();
    };
    runUntil([&] { return loaded("MainMenue"); }, 10'000);
    if (drawEvery > 0) {
      run(120);
      glFinish();
      menuResident = ReadResident();
    }
    // As a player: the hangar's play button, the briefing's button, the engine switch, three seconds of flight.
    if (!Press<Button>("MainMenue", "Menu/Hangar/Actions/PlayButton")) return false;
    const auto loadStart = std::chrono::steady_clock::now();
    runUntil([&] { return loaded("Envoirnment_b") && GameManager::instance.Get(); }, 10'000);
    MultiplyWorld(copies);
    loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadStart).count();
    // The briefing comes up once the level's opening shot (if it has one) is over.
    auto shown = [&](const char* path) {
      Scene* s = engine->FindScene("Envoirnment_b");
      Node* n = s ? s->Find(path) : nullptr;
      return n && n->ActiveInHierarchy();
    };
    runUntil([&] { return shown("HUD/Briefing/Panel/Go"); }, 60 * 60);
    run(3);
    if (!Press<Button>("Envoirnment_b", "HUD/Briefing/Panel/Go") || !Press<Toggle>("Envoirnment_b", "HUD/GamePlay/Engine"))
      return false;
    run(180);
    if (drawEvery == 0) engine->System<RenderSystem>().Attach(renderer.get(), target.get());
    engine->SetRenderEnabled(true);
    return true;
  }
};

// One started level for the per-frame cases (the game's singletons allow one engine at a time).
std::unique_ptr<Level>& SharedSlot() {
  static std::unique_ptr<Level> level;
  return level;
}

Level* Shared() {
  std::unique_ptr<Level>& slot = SharedSlot();
  if (!slot) {
    slot = std::make_unique<Level>();
    if (!slot->Start()) slot->engine.reset();
  }
  return slot.get();
}

void BM_GameplayFrame(benchmark::State& state) {
  Level* level = Shared();
  if (!level->engine) {
    state.SkipWithError(level->error.c_str());
    return;
  }
  RenderSystem& rs = level->engine->System<RenderSystem>();
  rs.SetQualityLevel(int(state.range(0)));
  for (int i = 0; i < 3; ++i) level->runner->Frame();  // shaders and pictures of this level made
  glFinish();
  const double cpuStart = ProcessCpuMs();
  for (auto _ : state) {
    level->runner->Frame();
    glFinish();  // the rasteriser works behind the call; count the whole frame
  }
  const double cpuMs = (ProcessCpuMs() - cpuStart) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
  const render::RenderStats& s = rs.LastStats();
  state.SetLabel(RenderSystem::QualityLevelName(int(state.range(0))));
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["triangles"] = double(s.triangles);
  state.counters["scene_px"] = double(s.scenePixels);
  state.counters["shadow_px"] = double(s.shadowPixels);
  state.counters["effect_passes"] = s.effectPasses;
  state.counters["effect_px"] = double(s.effectPixels);
  state.counters["rss_mib"] = ResidentMiB();
  state.counters["process_cpu_ms"] = cpuMs;
  state.counters["hud_sprites"] = s.hudSprites;
  state.counters["hud_redrawn_px"] = double(s.hudRedrawnPixels);
  state.counters["hud_composite_px"] = double(s.hudCompositePixels);
}
BENCHMARK(BM_GameplayFrame)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The same flight without drawing: the level's logic, physics, cameras and HUD layout on the calling thread.
void BM_LevelFrameHeadless(benchmark::State& state) {
  Level* level = Shared();
  if (!level->engine) {
    state.SkipWithError(level->error.c_str());
    return;
  }
  level->engine->SetRenderEnabled(false);
  for (auto _ : state) level->runner->Frame();
  level->engine->SetRenderEnabled(true);
  state.counters["rss_mib"] = ResidentMiB();  // run alone: the level before anything was drawn
}
BENCHMARK(BM_LevelFrameHeadless)->Unit(benchmark::kMicrosecond);

// The world at 1x, 4x and 16x its objects: the whole start (boot, menu, level load with the copies, briefing,
// engine on) once, then the headless frame and the drawn frame on Low.
void BM_WorldScaled(benchmark::State& state) {
  const int copies = int(state.range(0));
  SharedSlot().reset();
  Level level;
  const auto start = std::chrono::steady_clock::now();
  if (!level.Start(copies)) {
    state.SkipWithError(level.error.c_str());
    return;
  }
  const double startMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  level.engine->SetRenderEnabled(false);
  auto time = [&](int frames) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
      level.runner->Frame();
      glFinish();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / frames;
  };
  double headless = 0, drawn = 0;
  for (auto _ : state) {
    headless = time(120);
    level.engine->SetRenderEnabled(true);
    level.engine->System<RenderSystem>().SetQualityLevel(1);
    time(3);
    drawn = time(30);
    level.engine->SetRenderEnabled(false);
    state.SetIterationTime(headless / 1000.0);
  }
  state.counters["start_ms"] = startMs;
  state.counters["load_ms"] = level.loadMs;
  state.counters["headless_frame_ms"] = headless;
  state.counters["low_frame_ms"] = drawn;
  state.counters["triangles"] = double(level.engine->System<RenderSystem>().LastStats().triangles);
  state.counters["rss_mib"] = ResidentMiB();
}
BENCHMARK(BM_WorldScaled)->Arg(1)->Arg(4)->Arg(16)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The probe, in a process of its own: boot, menu and level as the player gets there, drawn every third frame
// from the first on at one quality level, the sound on a real mixing device (OpenAL's null output mixes in real
// time like a sound card: clips uploaded, music streamed), then three more seconds of flight, every frame drawn; the most resident in its last second counts.
// Prints one line of figures for BM_ResidentMemory.
int RunMemoryProbe(int quality, bool keepCompilerCode) {
  app::TuneHeap();  // as the program does first
  setenv("ALSOFT_DRIVERS", "null", 0);
  AudioDeviceOptions sound;
  sound.output = AudioOutput::Device;
  AudioSystem::SetDefaultOptions(sound);
  Level level;
  level.quality = quality;
  level.drawEvery = 3;
  level.keepCompilerCode = keepCompilerCode;
  if (!level.Start()) {
    std::printf("error %s\n", level.error.c_str());
    return 1;
  }
  // The most held in the flight's last second: the heap's empty pages go back now and then, and a frame's work
  // takes some of them again.
  Resident flying;
  for (int i = 0; i < 180; ++i) {
    level.runner->Frame();
    if (i < 120) continue;
    glFinish();
    if (const Resident now = ReadResident(); now.total > flying.total) flying = now;
  }
  std::printf("menu %.2f level %.2f anonymous %.2f file %.2f heap %.2f heap_free %.2f compiler_code %.2f\n",
              level.menuResident.total, flying.total, flying.anonymous, flying.FileBacked(), flying.heapInUse,
              flying.heapFree, CompilerCodeMiB());
  std::fflush(stdout);
  // The memory is measured; the process ends without tearing the game down.
  std::_Exit(0);
}

// Memory a level once used stays with a process (the driver's compiled shaders, freed heap kept for reuse),
// so each quality level is measured in a fresh copy of this program, run as the probe above. The second
// argument 1 keeps the shader compiler's code resident (as before the renderer handed it back), for the figure
// without that release.
void BM_ResidentMemory(benchmark::State& state) {
  const std::string arg = "--memory-probe=" + std::to_string(state.range(0));
  const std::string keep = "--keep-compiler-code";
  std::string exe(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
  exe.resize(n > 0 ? size_t(n) : 0);
  std::string line;
  for (auto _ : state) {
    int fds[2];
    if (exe.empty() || pipe(fds) != 0) {
      state.SkipWithError("cannot start the probe");
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char* argv[] = {exe.data(), const_cast<char*>(arg.c_str()), state.range(1) ? const_cast<char*>(keep.c_str()) : nullptr,
                    nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buffer[512];
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, size_t(got));
    close(fds[0]);
    int status = 0;
    if (spawned == 0) waitpid(pid, &status, 0);
    line = out.substr(0, out.find('\n'));
    if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || line.rfind("menu ", 0) != 0) {
      state.SkipWithError(("the memory probe failed: " + line).c_str());
      return;
    }
  }
  std::istringstream in(line);
  std::string key;
  double value = 0;
  while (in >> key >> value) state.counters[key + "_mib"] = value;
  state.SetLabel(RenderSystem::QualityLevelName(int(state.range(0))) +
                 (state.range(1) ? ", compiler code kept" : ""));
}
BENCHMARK(BM_ResidentMemory)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sky

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--memory-probe=", 15) == 0) {
      const bool keep = i + 1 < argc && std::strcmp(argv[i + 1], "--keep-compiler-code") == 0;
      return sky::RunMemoryProbe(std::atoi(argv[i] + 15), keep);
    }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
