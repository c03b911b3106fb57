// skyhook: parse options, build the engine, register types, load the first scene, run a front end.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "app/HeadlessScreenshot.h"
#include "app/RegisterAllTypes.h"
#include "app/WindowFrontEnd.h"
#include "core/BaseScene.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/DataFolder.h"
#include "platform/base/Log.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLoader.h"
#include "platform/engine/Engine.h"
#include "platform/services/DeviceFacts.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/input/Bindings.h"
#include "settings/SettingsSystem.h"

int main(int argc, char** argv) {
  CLI::App app{"Skyhook: a helicopter mission game"};
  app.set_version_flag("--version", std::string("skyhook ") + SKYHOOK_VERSION);
  app.footer("Controls (change them in the game's settings):\n" + sky::Bindings::Defaults().Describe() +
             "  Full screen: F11 or Alt+Enter. Frame and level overlay: F3.");
  bool headless = false;
  uint64_t frames = 0;
  std::string dataDir, scene, contentDir = SKYHOOK_CONTENT_DIR;
  uint64_t seed = 1;
  app.add_flag("--headless", headless, "Run without window or sound (virtual clock, 1/60 s per frame)");
  app.add_option("--frames", frames, "Stop after N frames (0: run until the game quits)");
  app.add_option("--data-dir", dataDir, "Folder for the save file and preferences (default: XDG data home)");
  app.add_option("--seed", seed, "Seed of the random streams");
  app.add_option("--scene", scene, "Scene file to load first (default: the game, from its base scene)");
  app.add_option("--content-dir", contentDir, "Content folder");
  std::string screenshot, size = "1280x720";
  int quality = -1;
  bool fullscreen = false;
  app.add_option("--screenshot", screenshot, "Headless: write a PNG of the last frame (see --frames) to this file");
  app.add_option("--size", size, "Window or picture size, WxH (default 1280x720)");
  app.add_option("--quality", quality, "Quality level 0 (Very Low) .. 5 (Ultra); default 2 (Medium)");
  app.add_flag("--fullscreen", fullscreen, "Start the window full screen (F11 or Alt+Enter toggles)");
  std::int64_t deviceMemory = 0;
  app.add_option("--device-memory", deviceMemory, "Report this much system memory in MB to the game (tries the low-memory quality)")
      ->check(CLI::Range(std::int64_t{1}, std::int64_t{1} << 40));
  CLI11_PARSE(app, argc, argv);
  int width = 0, height = 0;
  if (!sky::app::ParseSize(size, width, height)) {
    std::cerr << "skyhook: --size wants WxH (e.g. 1280x720), got '" << size << "'\n";
    return 2;
  }

  std::string error;
  auto data = sky::DataFolder::Resolve(dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(dataDir), &error);
  if (!error.empty()) {
    std::cerr << "skyhook: " << error << "\n";
    return 1;
  }
  bool window = !headless && screenshot.empty() && sky::app::DisplayAvailable();
  if (!headless && !window && screenshot.empty()) sky::Log::Info("no display found: running headless, offscreen");

  // The window plays through the sound card; headless runs and screenshots stay silent.
  if (window) sky::AudioSystem::SetDefaultOutput(sky::AudioOutput::Device);
  if (deviceMemory > 0) sky::DeviceFacts::SetDefaultMemoryOverrideMB(deviceMemory);
  sky::Engine engine({.clock = window ? sky::Clock::Mode::Real : sky::Clock::Mode::Virtual, .seed = seed,
                      .contentDir = contentDir, .dataDir = data});
  sky::RegisterAllTypes(engine.Types());
  engine.System<sky::SettingsSystem>();  // the player's settings and bindings, applied before anything wakes
  // Headless runs and pictures have the asked-for size as their screen; the window reports its own.
  engine.System<sky::DeviceFacts>().SetScreenSize(width, height);
  try {
    if (scene.empty()) {
      sky::BaseScene::Load(engine);
    } else {
      std::filesystem::path file(scene);
      engine.LoadSceneJson(sky::content::ReadFile(file, file.string()), file.stem().string(), sky::LoadMode::Single,
                           file.string());
    }
  } catch (const sky::ContentError& e) {
    std::cerr << "skyhook: " << e.what() << "\n";
    return 1;
  }
  if (window) {
    const sky::app::WindowOptions options{width, height, fullscreen, 60, frames, quality};
    if (sky::app::RunWindow(engine, options) == sky::app::WindowResult::Closed) return 0;
    sky::Log::Info("running headless, offscreen, instead");
  }
  if (!screenshot.empty()) {
    const sky::app::ScreenshotOptions options{screenshot, std::max<uint64_t>(frames, 1), width, height, quality};
    return sky::app::RunHeadlessScreenshot(engine, options);
  }
  sky::HeadlessRunner runner(engine);
  uint64_t ran = frames > 0 ? runner.Run(frames) : runner.RunUntil([] { return false; }, UINT64_MAX);
  sky::Log::Info("ran {} frames ({:.2f} s of game time)", ran, engine.GetTime().GameTime());
  return 0;
}
