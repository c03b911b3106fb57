// skyhook: parse options, build the engine, register types, load the first scene, run a front end.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <fmt/format.h>

#include "app/DemoRun.h"
#include "app/Heap.h"
#include "app/HeadlessScreenshot.h"
#include "app/InstallLayout.h"
#include "app/Options.h"
#include "app/RegisterAllTypes.h"
#include "app/WindowFrontEnd.h"
#include "app/replay/InputTape.h"
#include "app/replay/Recording.h"
#include "core/BaseScene.h"
#include "core/RuntimeResources.h"
#include "qa/LevelQa.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/DataFolder.h"
#include "platform/base/Log.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/services/AdsService.h"
#include "platform/services/DeviceFacts.h"
#include "overlay/DebugOverlay.h"
#include "settings/SettingsSystem.h"

namespace {

// A fresh folder for a replay's data, removed when the replay ends.
struct ScratchFolder {
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "skyhook-replay-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

}  // namespace

int main(int argc, char** argv) {
  sky::app::TuneHeap();
  sky::app::GameOptions o;
  o.contentDir = sky::app::DefaultContentDir().string();
  if (std::optional<int> done = sky::app::ParseGameOptions(argc, argv, o, std::cout, std::cerr)) return *done;
  std::error_code ec;
  if (!std::filesystem::is_directory(o.contentDir, ec)) {
    std::cerr << "skyhook: content folder '" << o.contentDir << "' does not exist (give one with --content-dir)\n";
    return 1;
  }

  // A replay starts from what its recording started from, in a folder of its own.
  std::optional<sky::replay::Recording> replay;
  ScratchFolder scratch;
  if (!o.replay.empty()) {
    std::string problem;
    replay = sky::replay::Recording::Read(o.replay, &problem);
    if (!replay) {
      std::cerr << "skyhook: " << problem << "\n";
      return 1;
    }
    if (scratch.path.empty()) {
      std::cerr << "skyhook: cannot make a scratch data folder for the replay\n";
      return 1;
    }
    for (const auto& [name, bytes] : replay->startFiles) std::ofstream(scratch.path / name, std::ios::binary) << bytes;
    o.headless = true;
    o.seed = replay->seed;
    o.frames = static_cast<std::int64_t>(replay->frames.size());
    o.dataDir = scratch.path.string();
    o.dataDirGiven = true;
    if (auto it = replay->launch.find("scene"); it != replay->launch.end()) o.scene = it->second;
    if (auto it = replay->launch.find("ads"); it != replay->launch.end()) o.ads = it->second;
    if (auto it = replay->launch.find("autopilot"); it != replay->launch.end()) {
      if (!sky::app::ParseLevelName(it->second, o.levelChapter, o.levelIndex)) {
        std::cerr << "skyhook: the recording's autopilot level '" << it->second << "' is not C.L\n";
        return 1;
      }
      o.autopilot = true;
      o.level = it->second;
    }
  }
  if (!o.record.empty()) o.headless = true;  // a recording runs on the virtual clock, frame for frame

  std::string error;
  auto data = sky::DataFolder::Resolve(o.dataDirGiven ? std::optional<std::filesystem::path>(o.dataDir) : std::nullopt,
                                       &error);
  if (!error.empty()) {
    std::cerr << "skyhook: " << error << "\n";
    return 1;
  }
  sky::replay::Recording recording;
  if (!o.record.empty()) {
    recording.seed = o.seed;
    recording.startFiles = sky::replay::ReadStartFiles(data);
    if (!o.scene.empty()) recording.launch["scene"] = std::filesystem::absolute(o.scene).string();
    recording.launch["ads"] = o.ads;
    if (o.autopilot) recording.launch["autopilot"] = fmt::format("{}.{}", o.levelChapter + 1, o.levelIndex + 1);
  }
  // Started bare where nothing can be shown, the game plays its demo instead of running unseen for ever.
  const bool demo = argc == 1 && !sky::app::DisplayAvailable();
  if (demo) {
    std::cout << "skyhook: no display found: playing the demo (level 1.1 through the menu, flown by the autopilot; "
                 "skyhook --help lists the options)"
              << std::endl;
    o.headless = true;
  }
  bool window = !o.headless && o.screenshot.empty() && sky::app::DisplayAvailable();
  if (!o.headless && !window && o.screenshot.empty()) sky::Log::Info("no display found: running headless, offscreen");

  // The window plays through the sound card; headless runs and screenshots stay silent.
  if (window) sky::AudioSystem::SetDefaultOutput(sky::AudioOutput::Device);
  if (o.deviceMemory > 0) sky::DeviceFacts::SetDefaultMemoryOverrideMB(o.deviceMemory);
  sky::AdsService::SetDefaultBehaviour(*sky::AdsBehaviour::Named(o.ads));
  sky::Engine engine({.clock = window ? sky::Clock::Mode::Real : sky::Clock::Mode::Virtual, .seed = o.seed,
                      .contentDir = o.contentDir, .dataDir = data});
  sky::Log::Info("content folder: {}", o.contentDir);
  sky::RegisterAllTypes(engine.Types());
  sky::replay::RegisterReplayTypes(engine.Types());
  engine.System<sky::SettingsSystem>();  // the player's settings and bindings, applied before anything wakes
  engine.System<sky::DebugOverlay>();    // F3
  engine.System<sky::app::HeapTrimmer>();
  // Headless runs and pictures have the asked-for size as their screen; the window reports its own.
  engine.System<sky::DeviceFacts>().SetScreenSize(o.width, o.height);
  sky::replay::InputTape* tape = nullptr;
  if (replay || !o.record.empty()) {
    tape = &sky::replay::InputTape::Attach(engine);
    // An autopilot run is driven by the pilot's taps and axes again; the tape then only checks its hashes.
    if (replay) tape->Replay(*replay, !o.autopilot);
    else tape->Record(recording);
  }
  try {
    if (o.scene.empty()) {
      sky::BaseScene::Load(engine);
      // What the game cannot start without is checked now, not when the boot wait is over.
      if (std::string problem = sky::BaseScene::CheckBootContent(engine); !problem.empty()) {
        std::cerr << "skyhook: " << problem << "\n";
        return 1;
      }
    } else {
      std::filesystem::path file(o.scene);
      engine.LoadSceneJson(sky::content::ReadFile(file, file.string()), file.stem().string(), sky::LoadMode::Single,
                           file.string());
    }
  } catch (const sky::ContentError& e) {
    std::cerr << "skyhook: " << e.what() << "\n";
    return 1;
  }
  if (demo) return sky::app::RunDemo(engine, data / "demo-completed.png", o.width, o.height, std::cout);
  if (o.autopilot) {
    // The range of levels is the catalogue's, known only now that the content is read.
    const auto catalogue = sky::RuntimeResources::Instance();
    const auto& chapters = catalogue->chapters;
    const bool known = o.levelChapter < static_cast<int>(chapters.size()) &&
                       o.levelIndex < static_cast<int>(chapters[static_cast<size_t>(o.levelChapter)].chapterLevels.size());
    if (!known) {
      std::string range;
      for (size_t c = 0; c < chapters.size(); ++c)
        range += fmt::format("{}{}.1-{}.{}", c ? ", " : "", c + 1, c + 1, chapters[c].chapterLevels.size());
      std::cerr << "skyhook: --level " << o.level << " is not a level of the game (the levels are " << range << ")\n";
      return 2;
    }
    engine.System<sky::LevelQa>().Start(o.levelChapter, o.levelIndex, std::cout);
  }
  const auto frames = static_cast<std::uint64_t>(o.frames);
  if (tape) {
    // Frame by frame, so the tape sees the state hash after each one.
    sky::HeadlessRunner runner(engine);
    std::uint64_t hash = engine.StateHash();
    // An autopilot recording without --frames runs until the pilot has played the level and quits.
    const std::uint64_t cap = frames > 0 ? frames : static_cast<std::uint64_t>(sky::app::kMaxFrames);
    for (std::uint64_t i = 0; i < cap && !engine.QuitRequested(); ++i) {
      runner.Frame();
      hash = engine.StateHash();
      tape->EndFrame(hash);
    }
    if (!o.record.empty() && !recording.Write(o.record, &error)) {
      std::cerr << "skyhook: the recording is not written: " << error << "\n";
      return 1;
    }
    std::cout << fmt::format("state-hash {:016x}", hash) << std::endl;
    if (tape->FirstDivergence()) {
      std::cerr << "skyhook: " << tape->DivergenceText() << "\n";
      return 1;
    }
    return engine.ExitCode();
  }
  if (window) {
    const sky::app::WindowOptions options{o.width, o.height, o.fullscreen, 60, frames, o.quality};
    if (sky::app::RunWindow(engine, options) == sky::app::WindowResult::Closed) return engine.ExitCode();
    sky::Log::Info("running headless, offscreen, instead");
  }
  if (!o.screenshot.empty()) {
    const sky::app::ScreenshotOptions options{o.screenshot, std::max<uint64_t>(frames, 1), o.width, o.height,
                                              o.quality};
    const int code = sky::app::RunHeadlessScreenshot(engine, options);
    return code != 0 ? code : engine.ExitCode();
  }
  sky::HeadlessRunner runner(engine);
  uint64_t ran = frames > 0 ? runner.Run(frames) : runner.RunUntil([] { return false; }, UINT64_MAX);
  sky::Log::Info("ran {} frames ({:.2f} s of game time)", ran, engine.GetTime().GameTime());
  return engine.ExitCode();
}
