// skyhook-soak: the autopilot plays level after level in one process, headless, back to the menu after each,
// and the resident memory is reported after every run, so a leak or a slow growth across level loads shows.
//   skyhook-soak [--runs N] [--data-dir D]     (scripts/soak builds it and sums the figures up)
#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/RegisterAllTypes.h"
#include "core/BaseScene.h"
#include "core/CustomSceneManager.h"
#include "core/DataHandler.h"
#include "heli/Autopilot.h"
#include "hud/UI_Manager.h"
#include "level/GameManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessRunner.h"

namespace {

// Flies one level repeatedly in a single engine and prints the process's resident memory after
// each run. The engine runs on a virtual clock with a fixed seed. Each run loads the level, gives
// the player's helicopter an autopilot, waits for an outcome and leaves the level before
// measuring. Runs share the engine and the data folder, so what one leaves behind carries into the
// next. Any run that isn't completed makes the exit code 1.
long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  // The first two fields are total and resident size in pages; if the file can't be read, both
  // stay 0.
  statm >> pages >> resident;
  // With 4096-byte pages, 500 resident pages give 500 * 4 = 2000 KiB.
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

constexpr int kMaxLoadFrames = 60 * 30;
constexpr int kMaxFlightFrames = 60 * 120;

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"skyhook-soak: the autopilot plays the landing level again and again in one process; resident "
               "memory after each run"};
  int runs = 200;
  std::string data, content = SKYHOOK_CONTENT_DIR;
  app.add_option("--runs", runs, "level runs")->check(CLI::Range(1, 100000));
  app.add_option("--data-dir", data, "data folder (default: a scratch folder)");
  app.add_option("--content-dir", content, "content folder");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Asking for help also throws ParseError, with code 0; real usage errors become 2.
    return app.exit(e) == 0 ? 0 : 2;
  }
  std::filesystem::path folder = data;
  if (folder.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "skyhook-soak-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the folder's real name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) return 1;
    folder = pattern;
  }
  sky::Log::SetPrintLevel(sky::LogLevel::Error);
  int failures = 0;
  {
    sky::Engine engine({.clock = sky::Clock::Mode::Virtual, .seed = 1, .contentDir = content, .dataDir = folder});
    sky::RegisterAllTypes(engine.Types());
    sky::BaseScene::Load(engine);
    sky::HeadlessRunner runner(engine);
    auto loading = [] { return sky::CustomSceneManager::instance.Get()->IsLoading(); };
    runner.Run(60 * 7);
    runner.RunUntil([&] { return !loading(); }, kMaxLoadFrames);
    for (int run = 1; run <= runs; ++run) {
      // Set before the load and again on every run, so each starts from the same selection.
      sky::DataHandler::Instance()->data.selectedChapterIndex = 0;
      sky::DataHandler::Instance()->data.selectedLevelIndex = 0;
      sky::CustomSceneManager::instance.Get()->LoadSceneAsync("Envoirnment_b", sky::GameSession::Story);
      runner.Run(2);
      runner.RunUntil([&] { return !loading(); }, kMaxLoadFrames);
      runner.Run(3);
      sky::GameManager* gm = sky::GameManager::instance.Get();
      sky::UI_Manager* hud = sky::UI_Manager::instance.Get();
      const char* outcome = "no level";
      std::uint64_t frames = 0;
      if (gm && hud && gm->playerHeli) {
        hud->OnConfirmBreafing();
        auto* pilot = gm->playerHeli->Add<sky::Autopilot>();
        pilot->TakeOff();
        pilot->FlyTo(sky::Vec3(0, 0, -150));
        pilot->Land(sky::Vec3(0, 0, -150));
        frames = runner.RunUntil([&] { return gm->GetOutcome() != sky::GameManager::Outcome::Playing; },
                                 kMaxFlightFrames);
        // An outcome still at Playing means the frame limit ended the wait.
        outcome = gm->GetOutcome() == sky::GameManager::Outcome::Completed ? "completed"
                  : gm->GetOutcome() == sky::GameManager::Outcome::Failed  ? "failed"
                                                                           : "timed out";
        runner.Run(60 * 3);  // the completion screen
        hud->OnContinueButton();
      } else {
        sky::CustomSceneManager::instance.Get()->LoadSceneAsync("MainMenue", sky::GameSession::MainMenu);
      }
      runner.Run(30);
      runner.RunUntil([&] { return !loading(); }, kMaxLoadFrames);
      runner.Run(2);
      if (std::string(outcome) != "completed") ++failures;
      // Measured once the level has been left and loading is over, so the figures compare the same
      // point of each run.
      std::printf("run %d %s frames %llu rss-kib %ld\n", run, outcome, static_cast<unsigned long long>(frames),
                  ResidentKiB());
      // Piped output is buffered in blocks; flushing keeps finished runs visible if a later one
      // crashes.
      std::fflush(stdout);
    }
  }
  if (data.empty()) {
    // Only the scratch folder is removed, after the block above has destroyed the engine using it;
    // a failed removal doesn't throw or change the exit code.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  return failures == 0 ? 0 : 1;
}
