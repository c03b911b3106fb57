// Device facts: the memory override and option default, the offline settings, the link check and handler,
// and quit ending the headless loop.
#include "platform/services/DeviceFacts.h"

#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "support/Sim.h"

namespace sky {
namespace {

TEST(DeviceFactsTest, MemoryComesFromTheOsUnlessOverridden) {
  Sim sim;
  DeviceFacts& facts = sim.engine().System<DeviceFacts>();
  EXPECT_GT(DeviceFacts::OsMemoryMB(), 0);
  EXPECT_EQ(facts.SystemMemoryMB(), DeviceFacts::OsMemoryMB());
  // An override replaces the figure from the OS until std::nullopt clears it; the last check shows
  // that the real value comes back.
  facts.SetMemoryOverrideMB(2048);
  EXPECT_EQ(facts.SystemMemoryMB(), 2048);
  facts.SetMemoryOverrideMB(std::nullopt);
  EXPECT_EQ(facts.SystemMemoryMB(), DeviceFacts::OsMemoryMB());
}

TEST(DeviceFactsTest, TheProgramsDefaultOverrideReachesEveryLaterEngine) {
  // The default is static, so it is set before the Sim is built and needs no engine.
  DeviceFacts::SetDefaultMemoryOverrideMB(1500);
  {
    Sim sim;
    EXPECT_EQ(sim.engine().System<DeviceFacts>().SystemMemoryMB(), 1500);
  }
  // The default outlives the engine above. Left in place, it would reach the engines of later
  // tests in the same process.
  DeviceFacts::SetDefaultMemoryOverrideMB(std::nullopt);
  Sim sim;
  EXPECT_EQ(sim.engine().System<DeviceFacts>().SystemMemoryMB(), DeviceFacts::OsMemoryMB());
}

TEST(DeviceFactsTest, SettingsStartAsADesktopWouldAndRejectNonsense) {
  Sim sim;
  DeviceFacts& facts = sim.engine().System<DeviceFacts>();
  EXPECT_TRUE(facts.IsNetworkReachable());
  EXPECT_FALSE(facts.NeverSleep());
  EXPECT_EQ(facts.TargetFrameRate(), 0);
  EXPECT_EQ(facts.ScreenWidth(), 1280);
  EXPECT_EQ(facts.ScreenHeight(), 720);

  facts.SetNetworkReachable(false);
  EXPECT_FALSE(facts.IsNetworkReachable());
  // A size other than the starting 1280 x 720, so the checks below can tell "kept the last size"
  // from "went back to the default".
  facts.SetScreenSize(2400, 1080);
  {
    LogCapture log;
    // The pair is refused as a whole: the height stays 1080 although 500 on its own would be
    // usable.
    facts.SetScreenSize(0, 500);  // a minimised window reports nothing useful: keep the last size
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "screen size"));
  }
  EXPECT_EQ(facts.ScreenWidth(), 2400);
  EXPECT_EQ(facts.ScreenHeight(), 1080);

  // Rates are clamped to 0..240: -1 becomes 0 and 1000 becomes 240. The final 0 follows 240, so it
  // has to be stored to pass.
  const struct {
    int asked, kept;
  } rates[] = {{60, 60}, {-1, 0}, {1000, 240}, {0, 0}};
  for (const auto& r : rates) {
    facts.SetTargetFrameRate(r.asked);
    EXPECT_EQ(facts.TargetFrameRate(), r.kept) << r.asked;
  }
}

TEST(DeviceFactsTest, OnlyPlainWebAndMailLinksReachTheHandler) {
  const struct {
    const char* url;
    bool opens;
  } cases[] = {
      {"https://example.org/privacy", true},
      {"HTTP://example.org", true},
      {"mailto:team@example.org", true},
      {"file:///etc/passwd", false},        // a local file, not a page
      {"--help", false},                    // would be read as an option of the handler
      {"https://example.org/a b", false},   // two arguments once split
      {"https://example.org/\nx", false},   // control character
      {"javascript:alert(1)", false},
      {"", false},
  };
  Sim sim;
  DeviceFacts& facts = sim.engine().System<DeviceFacts>();
  std::vector<std::string> handed;
  // The handler reports success each time, so a false from OpenLink in this test means the link
  // was refused before reaching it.
  facts.SetLinkOpener([&](const std::string& url) {
    handed.push_back(url);
    return true;
  });
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    // A new capture for each row, so a warning from an earlier link cannot count for this one.
    LogCapture log;
    EXPECT_EQ(facts.OpenLink(c.url), c.opens) << c.url;
    EXPECT_EQ(log.Contains(LogLevel::Warn, "refusing"), !c.opens) << c.url;
    if (c.opens) expected.push_back(c.url);
  }
  EXPECT_EQ(handed, expected);
  EXPECT_EQ(facts.OpenedLinks(), expected);
}

TEST(DeviceFactsTest, WithoutAHandlerALinkIsLoggedAndAFailingHandlerIsReported) {
  Sim sim;
  DeviceFacts& facts = sim.engine().System<DeviceFacts>();
  {
    // With no handler set, the link is written to the log at Info level and the call still counts
    // as a success.
    LogCapture log;
    EXPECT_TRUE(facts.OpenLink("https://example.org/store"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "open link https://example.org/store"));
  }
  // The same link was accepted above, so the failure can only come from the handler's false.
  facts.SetLinkOpener([](const std::string&) { return false; });
  LogCapture log;
  EXPECT_FALSE(facts.OpenLink("https://example.org/store"));
  EXPECT_TRUE(log.Contains(LogLevel::Warn, "could not open link"));
}

TEST(DeviceFactsTest, QuitEndsTheHeadlessLoopAfterTheFrame) {
  Sim sim;
  HeadlessRunner runner(sim.engine());
  EXPECT_EQ(runner.Run(3), 3u);
  // Called between two runs: the request is visible at once, and the next Run returns 0 because it
  // stops before its first frame.
  sim.engine().System<DeviceFacts>().Quit();
  EXPECT_TRUE(sim.engine().QuitRequested());
  EXPECT_EQ(runner.Run(10), 0u);
}

}  // namespace
}  // namespace sky
