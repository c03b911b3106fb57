/*
 * Turns the command line into a filled GameOptions, or into an exit status when the program should
 * not go on. The validators judge the text of one value at a time while CLI11 parses. Rules that
 * tie options together are checked after the parse, when all the values are in. Only when those
 * pass are the level and size texts turned into numbers, so the number fields are untouched when
 * an exit status comes back.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <filesystem>

#include "app/HeadlessScreenshot.h"
#include "platform/input/Bindings.h"

namespace sky::app {
namespace {

// Whole numbers in [lo, hi]; the message names the range (CLI11 prefixes the option's name).
template <class T>
CLI::Validator WholeNumber(T lo, T hi) {
  const std::string range = fmt::format("a whole number from {} to {}", lo, hi);
  // An empty string from the lambda accepts the value; anything else is the error text. The bounds
  // and the range text are captured by value because the validator runs after this function has
  // returned.
  return CLI::Validator(
      [lo, hi, range](std::string& text) -> std::string {
        T value{};
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars stops at the first character it cannot use, so the end check is what refuses
        // "60x", which reads as 60 with the x left over. A number too large for T is an error, not
        // a wrapped value, and an unsigned T takes no minus sign, so "-1" is refused as a seed.
        if (ec == std::errc() && end == text.data() + text.size() && value >= lo && value <= hi) return {};
        return fmt::format("wants {}, got '{}'", range, text);
      },
      range);
}

// The lambda keeps the pointer, not a copy of the text, so pass a string literal. Refusing empty
// values matters because an empty field elsewhere means that the option was not given.
CLI::Validator NotEmpty(const char* what) {
  return CLI::Validator(
      [what](std::string& text) -> std::string {
        return text.empty() ? fmt::format("wants {}, got an empty value", what) : std::string();
      },
      what);
}

// A path that exists and is a folder (or, with `folder` false, is not one).
CLI::Validator ExistingPath(bool folder) {
  return CLI::Validator(
      [folder](std::string& text) -> std::string {
        std::error_code ec;
        const char* kind = folder ? "folder" : "file";
        if (text.empty()) return fmt::format("wants a {}, got an empty value", kind);
        // With an error_code these calls report failure instead of throwing, so a path that cannot
        // be examined is refused here as not existing.
        if (!std::filesystem::exists(text, ec)) return fmt::format("{} '{}' does not exist", kind, text);
        if (std::filesystem::is_directory(text, ec) != folder)
          return folder ? fmt::format("'{}' is not a folder", text) : fmt::format("'{}' is a folder, not a file", text);
        return {};
      },
      folder ? "FOLDER" : "FILE");
}

CLI::Validator Size() {
  const std::string what = fmt::format("WxH, each side from {} to {} (e.g. 1280x720)", kMinSide, kMaxSide);
  return CLI::Validator(
      [what](std::string& text) -> std::string {
        // The numbers are dropped: this only tests the text, and the same function fills the real
        // width and height after the parse.
        int w = 0, h = 0;
        return ParseSize(text, w, h) ? std::string() : fmt::format("wants {}, got '{}'", what, text);
      },
      what);
}

}  // namespace

// Splits at the first dot and reads both sides before writing anything, so on false the caller's
// chapter and level keep their old values.
bool ParseLevelName(const std::string& text, int& chapter, int& level) {
  const auto dot = text.find('.');
  if (dot == std::string::npos) return false;
  int c = 0, l = 0;
  const char* b = text.data();
  auto [ce, cerr] = std::from_chars(b, b + dot, c);
  auto [le, lerr] = std::from_chars(b + dot + 1, b + text.size(), l);
  // "1.2.3" splits into "1" and "2.3"; the second read stops at its dot, short of the end, and the
  // text is refused. An empty side, as in ".3", is an error from from_chars.
  if (cerr != std::errc() || ce != b + dot || lerr != std::errc() || le != b + text.size() || c < 1 || l < 1)
    return false;
  // "2.3" gives chapter 1 and level 2; the test for values below 1 keeps both indices from going
  // negative.
  chapter = c - 1;
  level = l - 1;
  return true;
}

// The options write through references into `o`, so it must outlive the parse. An option left out
// leaves its field alone, which lets main set the default content folder beforehand.
void AddGameOptions(CLI::App& app, GameOptions& o) {
  app.add_flag("--headless", o.headless, "Run without window or sound (virtual clock, 1/60 s per frame)");
  app.add_option("--frames", o.frames, "Stop after N frames (0: run until the game quits)")
      ->check(WholeNumber<std::int64_t>(0, kMaxFrames));
  app.add_option("--data-dir", o.dataDir, "Folder for the save file and preferences (default: XDG data home)")
      ->check(NotEmpty("a folder"));
  app.add_option("--seed", o.seed, "Seed of the random streams")
      ->check(WholeNumber<std::uint64_t>(0, UINT64_MAX));
  app.add_option("--scene", o.scene, "Scene file to load first (default: the game, from its base scene)")
      ->check(ExistingPath(false));
  app.add_option("--content-dir", o.contentDir, "Content folder")->check(ExistingPath(true));
  app.add_option("--screenshot", o.screenshot, "Headless: write a PNG of the last frame (see --frames) to this file")
      ->check(NotEmpty("a file name"));
  app.add_option("--size", o.size, "Window or picture size, WxH (default 1280x720)")->check(Size());
  // The range starts at 0, so the field's -1 can still mean that no level was asked for.
  app.add_option("--quality", o.quality, "Quality level 0 (Very Low) .. 5 (Ultra); default 2 (Medium)")
      ->check(WholeNumber<int>(0, 5));
  app.add_flag("--fullscreen", o.fullscreen, "Start the window full screen (F11 or Alt+Enter toggles)");
  // Zero is refused because main takes 0 in this field as no override.
  app.add_option("--device-memory", o.deviceMemory,
                 "Report this much system memory in MB to the game (tries the low-memory quality)")
      ->check(WholeNumber<std::int64_t>(1, std::int64_t{1} << 40));
  app.add_option("--ads", o.ads, "How the offline ads behave: fill (default), nofill (no ad ever loads), slow (8 s loads)")
      ->check(CLI::IsMember({"fill", "nofill", "slow"}));
  app.add_option("--record", o.record,
                 "Headless: record the run's input per frame (with its seed, save and preferences) to FILE; "
                 "needs --frames or --autopilot; prints the final state hash")
      ->check(NotEmpty("a file name"));
  app.add_option("--replay", o.replay,
                 "Play a recording back headless in a scratch data folder; prints the final state hash and exits "
                 "1 when the run leaves the recording")
      ->check(ExistingPath(false));
  app.add_flag("--autopilot", o.autopilot,
               "Play a level as a player would: through the menu, flown by the objective pilot; prints a line per "
               "objective and the outcome, then quits (0 completed, 3 failed)");
  app.add_option("--level", o.level, "The level --autopilot plays, C.L counted from 1 (default 1.1)")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            int c = 0, l = 0;
            return ParseLevelName(text, c, l) ? std::string()
                                              : fmt::format("wants CHAPTER.LEVEL, each from 1 (e.g. 2.3), got '{}'", text);
          },
          "C.L"));
}

std::optional<int> ParseGameOptions(int argc, const char* const* argv, GameOptions& o, std::ostream& out,
                                    std::ostream& err) {
  CLI::App app{"Skyhook: a helicopter mission game"};
  AddGameOptions(app, o);
  app.set_version_flag("--version", std::string("skyhook ") + SKYHOOK_VERSION);
  app.footer("Controls (change them in the game's settings):\n" + Bindings::Defaults().Describe() +
             "  Full screen: F11 or Alt+Enter. Frame and level overlay: F3.\n\n"
             "Exit status: 0 when the game ends normally, 1 when it cannot start (bad content, unreadable files), "
             "2 on bad usage.");
  // Help and version requests arrive as exceptions derived from ParseError, so their handlers must
  // stand before the general one, or --help would end as bad usage with status 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << "\n";
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    out << app.help("", CLI::AppFormatMode::All);
    return 0;
  } catch (const CLI::ParseError& e) {
    err << "skyhook: " << e.what() << "\n(run skyhook --help for the options)\n";
    return 2;
  }
  o.dataDirGiven = app.count("--data-dir") > 0;
  if (!o.record.empty() && !o.replay.empty()) {
    err << "skyhook: --record and --replay cannot be used together\n";
    return 2;
  }
  // An autopilot run ends by itself once the level is played and the menu is back.
  if (!o.record.empty() && o.frames == 0 && !o.autopilot) {
    err << "skyhook: --record needs --frames N (from 1 to " << kMaxFrames << ") or --autopilot: a recording has an end\n";
    return 2;
  }
  // The seed is tested by count because its default of 1 looks the same as a given --seed 1.
  // Frames are tested by value, so --frames 0 passes, meaning the same as leaving it out.
  if (!o.replay.empty() && (o.frames != 0 || !o.scene.empty() || o.dataDirGiven || app.count("--seed") > 0)) {
    err << "skyhook: --replay takes its frames, scene, seed and data from the recording\n";
    return 2;
  }
  if (!o.level.empty() && !o.autopilot) {
    err << "skyhook: --level is the level of --autopilot; give both\n";
    return 2;
  }
  // Replaying an autopilot recording is not caught here: main switches the autopilot on from the
  // recording after this function has returned.
  if (o.autopilot && (!o.scene.empty() || !o.replay.empty())) {
    err << "skyhook: --autopilot plays the game from its boot; it takes no --scene or --replay (a recording of an "
           "autopilot run replays it)\n";
    return 2;
  }
  // The results need no check, as the validators ran the same functions on the same text. Without
  // --level the indices stay 0 and 0, which is level 1.1.
  if (!o.level.empty()) ParseLevelName(o.level, o.levelChapter, o.levelIndex);
  ParseSize(o.size, o.width, o.height);
  return std::nullopt;
}

}  // namespace sky::app
