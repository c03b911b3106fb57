// The command line of `skyhook`: one table of options, each with its allowed values. Bad usage is told on
// stderr naming the option and what it takes, and ends the program with exit status 2. To add an option,
// add a field here and one row in AddGameOptions.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace CLI {
class App;
}

namespace sky::app {

struct GameOptions {
  bool headless = false;
  std::int64_t frames = 0;  // 0: until the game quits
  std::string dataDir;      // empty: the default data folder (an empty --data-dir is refused, not taken as this)
  bool dataDirGiven = false;
  std::uint64_t seed = 1;
  std::string scene;
  std::string contentDir;
  std::string screenshot;
  std::string size = "1280x720";
  int width = 1280, height = 720;
  int quality = -1;  // -1: the default level
  bool fullscreen = false;
  std::int64_t deviceMemory = 0;
  std::string record;  // record the run's input to this file
  std::string replay;  // play a recording back headless
  std::string ads = "fill";  // the offline ads layer: fill, nofill or slow
  bool autopilot = false;    // play a level through the menu with the objective pilot
  std::string level;         // C.L of --autopilot, counted from 1 (empty: 1.1)
  int levelChapter = 0, levelIndex = 0;  // the same, counted from 0
};

// Reads "C.L" (two whole numbers from 1, as the player counts chapters and levels) into indices from 0.
bool ParseLevelName(const std::string& text, int& chapter, int& level);

inline constexpr std::int64_t kMaxFrames = 1'000'000'000'000;
inline constexpr int kMinSide = 1, kMaxSide = 8192;

// Adds every option of the game to `app`, writing into `options`.
void AddGameOptions(CLI::App& app, GameOptions& options);

// Parses the command line. Returns nothing when the game should run, or the exit status to end with (0 after
// --help, 2 on bad usage, with the message written to `err`).
std::optional<int> ParseGameOptions(int argc, const char* const* argv, GameOptions& options, std::ostream& out,
                                    std::ostream& err);

}  // namespace sky::app
