// The local analytics layer: event lines, nothing recorded while collection is off, rotation at 1 MB with two
// old files kept, completions on the worker thread and a registration token that stays across runs.
#include "platform/services/AnalyticsService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "ServiceTestSupport.h"
#include "support/Sim.h"

namespace sky {
namespace {

TEST(AnalyticsServiceTest, EventLinesCarryNameAndTypedParametersEscaped) {
  EXPECT_EQ(AnalyticsService::EventLine(12.5, "menu", {}), R"({"time":12.500,"event":"menu"})");
  EXPECT_EQ(AnalyticsService::EventLine(1, "level_start", {{"chapter", std::int64_t{2}}, {"speed", 1.5},
                                                           {"heli", std::string("Bell \"7\"\n")}}),
            R"({"time":1.000,"event":"level_start","params":{"chapter":2,"speed":1.5,"heli":"Bell \"7\"\n"}})");
}

TEST(AnalyticsServiceTest, NothingIsRecordedWhileCollectionIsOff) {
  Sim sim;
  AnalyticsService& a = sim.engine().System<AnalyticsService>();
  a.SetFolder(std::nullopt);
  a.LogEvent("early");
  a.SetAnalyticsCollectionEnabled(true);
  a.LogEvent("boot");
  a.SetAnalyticsCollectionEnabled(false);
  a.LogEvent("late");
  a.Flush();
  ASSERT_EQ(a.MemoryLines().size(), 1u);
  EXPECT_NE(a.MemoryLines()[0].find("\"boot\""), std::string::npos);
  EXPECT_EQ(a.EventsDropped(), 2u);
}

TEST(AnalyticsServiceTest, TheLogRotatesAtOneMegabyteKeepingTwoOldFiles) {
  TempDir dir("analytics");
  auto sim = SimIn(dir.Path());
  AnalyticsService& a = sim->engine().System<AnalyticsService>();
  a.SetAnalyticsCollectionEnabled(true);
  const std::string padding(1000, 'x');
  // About 1.03 KB a line: 1024 lines fill one file, so 3,500 lines make three rotations and drop the oldest.
  for (int i = 0; i < 3500; ++i) a.LogEvent("e", {{"n", std::int64_t{i}}, {"pad", padding}});
  a.Flush();
  const auto file = dir.Path() / "analytics.jsonl";
  for (const auto& f : {file, std::filesystem::path(file.string() + ".1"), std::filesystem::path(file.string() + ".2")}) {
    ASSERT_TRUE(std::filesystem::exists(f)) << f;
    EXPECT_LE(std::filesystem::file_size(f), AnalyticsService::kRotateBytes) << f;
  }
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".3"));
  // The newest line is the last of the current file; the old files hold the lines just before it.
  std::ifstream in(file);
  std::string line, last;
  while (std::getline(in, line)) last = line;
  EXPECT_NE(last.find("\"n\":3499"), std::string::npos);
  EXPECT_EQ(a.EventsWritten(), 3500u);
}

TEST(AnalyticsServiceTest, CompletionsRunOnTheWorkerAndTheTokenStaysAcrossRuns) {
  TempDir dir("analytics");
  std::string firstToken;
  {
    auto sim = SimIn(dir.Path());
    AnalyticsService& a = sim->engine().System<AnalyticsService>();
    a.SetDependencyStatus(DependencyStatus::UnavailableMissing);
    std::thread::id ranOn;
    DependencyStatus seen = DependencyStatus::Available;
    a.CheckAndFixDependenciesAsync([&](DependencyStatus s) {
      seen = s;
      ranOn = std::this_thread::get_id();
    });
    a.SubscribeTokenReceived([&](const std::string& t) { firstToken = t; });
    std::string from;
    a.SubscribeMessageReceived([&](const std::string& f, const std::string&) { from = f; });
    a.DeliverMessage("studio", "hello");
    a.Flush();
    EXPECT_EQ(seen, DependencyStatus::UnavailableMissing);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(from, "studio");
    EXPECT_FALSE(firstToken.empty());
  }
  auto sim = SimIn(dir.Path());
  AnalyticsService& a = sim->engine().System<AnalyticsService>();
  std::string again;
  a.SubscribeTokenReceived([&](const std::string& t) { again = t; });
  a.Flush();
  EXPECT_EQ(again, firstToken);
}

}  // namespace
}  // namespace sky
