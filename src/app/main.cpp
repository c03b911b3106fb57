// skyhook: parse options, build the engine, register types, load the first scene, run a front end.
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "app/HeadlessScreenshot.h"
#include "app/InstallLayout.h"
#include "app/Options.h"
#include "app/RegisterAllTypes.h"
#include "app/WindowFrontEnd.h"
#include "core/BaseScene.h"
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

int main(int argc, char** argv) {
  sky::app::GameOptions o;
  o.contentDir = sky::app::DefaultContentDir().string();
  if (std::optional<int> done = sky::app::ParseGameOptions(argc, argv, o, std::cout, std::cerr)) return *done;
  std::error_code ec;
  if (!std::filesystem::is_directory(o.contentDir, ec)) {
    std::cerr << "skyhook: content folder '" << o.contentDir << "' does not exist (give one with --content-dir)\n";
    return 1;
  }

  std::string error;
  auto data = sky::DataFolder::Resolve(o.dataDirGiven ? std::optional<std::filesystem::path>(o.dataDir) : std::nullopt,
                                       &error);
  if (!error.empty()) {
    std::cerr << "skyhook: " << error << "\n";
    return 1;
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
  engine.System<sky::SettingsSystem>();  // the player's settings and bindings, applied before anything wakes
  engine.System<sky::DebugOverlay>();    // F3
  // Headless runs and pictures have the asked-for size as their screen; the window reports its own.
  engine.System<sky::DeviceFacts>().SetScreenSize(o.width, o.height);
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
  const auto frames = static_cast<std::uint64_t>(o.frames);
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
