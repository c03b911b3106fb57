// skyhook: parse options, build the engine, register types, load the first scene, run a front end.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "app/RegisterAllTypes.h"
#include "core/BaseScene.h"
#include "platform/base/DataFolder.h"
#include "platform/base/Log.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLoader.h"
#include "platform/scene/Engine.h"
#include "platform/time/HeadlessRunner.h"

int main(int argc, char** argv) {
  CLI::App app{"Skyhook: a helicopter mission game"};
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
  CLI11_PARSE(app, argc, argv);

  std::string error;
  auto data = sky::DataFolder::Resolve(dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(dataDir), &error);
  if (!error.empty()) {
    std::cerr << "skyhook: " << error << "\n";
    return 1;
  }
  if (!headless) sky::Log::Info("no window front end yet: running headless");

  sky::Engine engine({.clock = sky::Clock::Mode::Virtual, .seed = seed, .contentDir = contentDir, .dataDir = data});
  sky::RegisterAllTypes(engine.Types());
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
  sky::HeadlessRunner runner(engine);
  uint64_t ran = frames > 0 ? runner.Run(frames) : runner.RunUntil([] { return false; }, UINT64_MAX);
  sky::Log::Info("ran {} frames ({:.2f} s of game time)", ran, engine.GetTime().GameTime());
  return 0;
}
