// The command line: every option's allowed values, and bad usage told naming the option and its range, with
// exit status 2.
#include "app/Options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace sky::app {
namespace {

// An empty exit means the game should go on and start; a value is the status the program should
// end with. Help gives 0, which is a value and so differs from empty.
struct Parsed {
  std::optional<int> exit;
  std::string err;
  GameOptions options;
};

// The arguments come by value so that the program name can be put in front, where argv[0] is
// expected. Normal output goes to a stream that is then dropped; the error text is kept for the
// checks.
Parsed Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "skyhook");
  Parsed p;
  std::ostringstream out, err;
  p.exit = ParseGameOptions(static_cast<int>(args.size()), args.data(), p.options, out, err);
  p.err = err.str();
  return p;
}

TEST(Options, BadUsageExitsTwoNamingTheOptionAndWhatItTakes) {
  struct Case {
    std::vector<const char*> args;
    const char* message;  // part of the message
  };
  // Each message is just a part of the expected text, matched with find. The cases sit on both
  // sides of the ranges: 18446744073709551616 is one more than a 64-bit unsigned number holds, so
  // it must be refused rather than wrap to 0. The last two cover an unknown option and an option
  // without its value.
  const Case cases[] = {
      {{"--frames", "-1"}, "--frames: wants a whole number from 0 to 1000000000000, got '-1'"},
      {{"--frames", "99999999999999999999999"}, "--frames: wants a whole number from 0 to 1000000000000"},
      {{"--frames", "ten"}, "--frames: wants a whole number"},
      {{"--quality", "9"}, "--quality: wants a whole number from 0 to 5, got '9'"},
      {{"--quality", "-3"}, "--quality: wants a whole number from 0 to 5, got '-3'"},
      {{"--seed", "-1"}, "--seed: wants a whole number from 0 to 18446744073709551615, got '-1'"},
      {{"--seed", "18446744073709551616"}, "--seed: wants a whole number from 0 to 18446744073709551615"},
      {{"--data-dir", ""}, "--data-dir: wants a folder, got an empty value"},
      {{"--size", "100000x10"}, "--size: wants WxH, each side from 1 to 8192"},
      {{"--size", "wide"}, "--size: wants WxH, each side from 1 to 8192 (e.g. 1280x720), got 'wide'"},
      {{"--device-memory", "0"}, "--device-memory: wants a whole number from 1 to 1099511627776"},
      {{"--content-dir", "/no/such/content/folder"}, "folder '/no/such/content/folder' does not exist"},
      {{"--scene", "/no/such/scene.json"}, "file '/no/such/scene.json' does not exist"},
      {{"--scene", "/"}, "'/' is a folder, not a file"},
      {{"--no-such-option"}, "--no-such-option"},
      {{"--frames"}, "--frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const Parsed p = Parse(c.args);
    EXPECT_EQ(p.exit, 2);
    EXPECT_NE(p.err.find(c.message), std::string::npos) << p.err;
  }
}

TEST(Options, GoodValuesAreTaken) {
  // The largest frame count and seed and the lowest quality are given here, which shows that the
  // limits themselves are allowed.
  const Parsed p = Parse({"--headless", "--frames", "1000000000000", "--seed", "18446744073709551615", "--quality",
                          "0", "--size", "640x360", "--data-dir", "somewhere"});
  EXPECT_FALSE(p.exit.has_value()) << p.err;
  EXPECT_TRUE(p.options.headless);
  EXPECT_EQ(p.options.frames, kMaxFrames);
  EXPECT_EQ(p.options.seed, UINT64_MAX);
  EXPECT_EQ(p.options.quality, 0);
  EXPECT_EQ(p.options.width, 640);
  EXPECT_EQ(p.options.height, 360);
  EXPECT_TRUE(p.options.dataDirGiven);
  EXPECT_EQ(p.options.dataDir, "somewhere");
  const Parsed defaults = Parse({});
  EXPECT_FALSE(defaults.exit.has_value());
  EXPECT_FALSE(defaults.options.dataDirGiven);
  // -1 lies outside the accepted 0 to 5, so it can stand for a quality that was not given.
  EXPECT_EQ(defaults.options.quality, -1);
}

TEST(Options, HelpExitsZero) {
  const Parsed p = Parse({"--help"});
  EXPECT_EQ(p.exit, 0);
  EXPECT_TRUE(p.err.empty());
}

}  // namespace
}  // namespace sky::app
