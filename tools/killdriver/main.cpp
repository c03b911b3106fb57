// skyhook-killdriver: the game's saved state under SIGKILL. `run` changes the state step after step through the
// game's own services (currency changes, level completions, preference writes) and says on stdout which step it
// begins; scripts/kill-harness kills it at random moments. `check` then reads the save file and the preferences
// back and finds them whole and equal to the state before or after the step that was under way.
//   run   --data-dir D [--from J]          steps J+1, J+2, ... until killed (or --steps N are done)
//   check --data-dir D --from J [--begun K] prints "state S" (S = K-1 or K; J when no step began), exit 1 if not
#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/RegisterAllTypes.h"
#include "core/DataHandler.h"
#include "core/ServiceSlot.h"
#include "core/save/GameDataCodec.h"
#include "core/save/GameDataJson.h"
#include "core/save/SaveLoadManager.h"
#include "level/ProgressStore.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/Log.h"
#include "platform/base/Prefs.h"
#include "platform/engine/Engine.h"

namespace {

// The services a step uses, and nothing else: the boot stays a few milliseconds.
constexpr const char* kBase = R"({"nodes": [
  {"name": "DataHandler", "components": [{"type": "DataHandler"}]},
  {"name": "Progress", "components": [{"type": "DataHandlerProgress"}]}
]})";

constexpr int kLevels = 15;  // three chapters of five

struct Game {
  explicit Game(const std::optional<std::filesystem::path>& data, const std::string& content)
      : engine({.clock = sky::Clock::Mode::Virtual, .seed = 1, .contentDir = content, .dataDir = data}) {
    sky::RegisterAllTypes(engine.Types());
    engine.LoadSceneJson(kBase, "Base", sky::LoadMode::Additive, "killdriver:Base");
  }
  sky::Engine engine;
};

// Step k, on the live game: one currency change, one level completion or one preferences write in turn.
void Step(sky::Engine& engine, long k) {
  switch (k % 3) {
    case 1: sky::DataHandler::Instance()->IncreamentData("cash", 7); break;
    case 2: {
      const long level = (k / 3) % kLevels;
      sky::ServiceSlot<sky::ProgressStore>::Get()->CompleteLevel(static_cast<int>(level / 5),
                                                                 static_cast<int>(level % 5),
                                                                 static_cast<int>((k / 3) % 4));
      break;
    }
    default: {
      sky::Prefs& prefs = engine.GetPrefs();
      prefs.SetInt("churn.step", static_cast<int>(k));
      prefs.SetString("churn.note", fmt::format("written at step {}", k));
      prefs.Save();
    }
  }
}

void Say(const std::string& line) {
  const std::string text = line + "\n";
  // Straight to the pipe, unbuffered: the harness must see every line written before the kill.
  ssize_t left = static_cast<ssize_t>(text.size());
  const char* p = text.data();
  while (left > 0) {
    const ssize_t n = ::write(1, p, static_cast<std::size_t>(left));
    if (n <= 0) return;
    p += n;
    left -= n;
  }
}

int Run(const std::filesystem::path& data, const std::string& content, long from, long steps) {
  Game game(data, content);
  for (long k = from + 1; steps <= 0 || k <= from + steps; ++k) {
    Say(fmt::format("begin {}", k));
    Step(game.engine, k);
    Say(fmt::format("done {}", k));
  }
  return 0;
}

// The state after `steps` steps, made in memory by the same services.
struct Expected {
  std::string save;
  int prefsStep = -1;  // -1: not written yet
  std::string fileName;  // the save file's name, from the content's default state
};

Expected ExpectedAfter(const std::string& content, long steps) {
  Game game(std::nullopt, content);
  for (long k = 1; k <= steps; ++k) {
    if (k % 3 != 0) Step(game.engine, k);
  }
  const sky::DataHandler& handler = *sky::DataHandler::Instance();
  return {sky::GameDataToJson(handler.data), steps >= 3 ? static_cast<int>(steps / 3 * 3) : -1,
          sky::SaveLoadManager::VersionedName(handler.DefaultState().version)};
}

int Check(const std::filesystem::path& data, const std::string& content, long from, std::optional<long> begun) {
  // What is on disk, read as the game reads it: whole, or a failure.
  const std::string fileName = ExpectedAfter(content, 0).fileName;
  sky::ReadFileResult file = sky::ReadFileLimited(data / fileName, sky::SaveLoadManager::kMaxSaveBytes);
  const long first = begun ? *begun - 1 : from;
  const long last = begun ? *begun : from;
  if (file.status == sky::ReadStatus::Missing && first == 0 && !std::filesystem::exists(data / "prefs.txt")) {
    fmt::print("state 0\n");  // killed in the first boot before the default state was written
    return 0;
  }
  if (!file) {
    fmt::print("save file: {}\n", file.error);
    return 1;
  }
  sky::GameDataDecodeResult decoded = sky::DecodeGameData(file.bytes);
  if (!decoded) {
    fmt::print("save file is torn: {}\n", decoded.error.ToString());
    return 1;
  }
  const std::string onDisk = sky::GameDataToJson(decoded.data);
  sky::LogCapture log;
  sky::Prefs prefs;
  prefs.Open(data / "prefs.txt");
  if (log.Count(sky::LogLevel::Warn) > 0 || log.Count(sky::LogLevel::Error) > 0) {
    fmt::print("preferences are torn: {}\n", log.Lines().front().text);
    return 1;
  }
  const int prefsStep = prefs.GetInt("churn.step", -1);
  if (prefsStep >= 0 && prefs.GetString("churn.note") != fmt::format("written at step {}", prefsStep)) {
    fmt::print("preferences are not one write: step {} with note '{}'\n", prefsStep, prefs.GetString("churn.note"));
    return 1;
  }
  for (long s = last; s >= first && s >= 0; --s) {
    const Expected want = ExpectedAfter(content, s);
    if (want.save == onDisk && want.prefsStep == prefsStep) {
      fmt::print("state {}\n", s);
      return 0;
    }
  }
  fmt::print("the save and preferences are neither the state after step {} nor after step {} (preferences at {})\n",
             first, last, prefsStep);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"skyhook-killdriver: changes the saved state step by step for the kill harness, and checks it."};
  app.require_subcommand(1);
  std::string data, content = SKYHOOK_CONTENT_DIR;
  long from = 0, steps = 0, begun = -1;
  CLI::App* run = app.add_subcommand("run", "Run steps from --from on until killed (or --steps are done)");
  CLI::App* check = app.add_subcommand("check", "Check the save and preferences after a kill");
  for (CLI::App* sub : {run, check}) {
    sub->add_option("--data-dir", data, "data folder")->required();
    sub->add_option("--content-dir", content, "content folder");
    sub->add_option("--from", from, "steps already done")->check(CLI::NonNegativeNumber);
  }
  run->add_option("--steps", steps, "stop after this many steps (0: never)")->check(CLI::NonNegativeNumber);
  check->add_option("--begun", begun, "the last step that began before the kill")->check(CLI::NonNegativeNumber);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }
  sky::Log::SetPrintLevel(sky::LogLevel::Error);
  if (*run) return Run(data, content, from, steps);
  return Check(data, content, from, begun >= 0 ? std::optional<long>(begun) : std::nullopt);
}
