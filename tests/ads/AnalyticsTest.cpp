// Analytics on the game's content: the player's road boot -> menu -> level start -> level complete lands in the
// data folder's log once each, and the log's summary (skyhook-analytics) counts it; collection stays off when
// the dependency check fails; the summary tells unreadable lines apart.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "AdsGame.h"
#include "AnalyticsSummary.h"
#include "ads/AnalyticsManager.h"
#include "platform/base/Log.h"
#include "platform/services/AnalyticsService.h"

namespace sky::test {
namespace {

analytics::Summary ReadLog(AdsGame& g) {
  // Flushed first so that events still held by the service reach the files before they are read.
  // All log files add into the one summary.
  g.sim.engine().System<AnalyticsService>().Flush();
  analytics::Summary s;
  for (const auto& file : analytics::LogFiles(g.folder)) {
    std::ifstream in(file);
    analytics::AddLog(in, file.filename().string(), s);
  }
  return s;
}

TEST(Analytics, ThePlayersRoadIsRecordedOnceEachStep) {
  AdsGame g;
  g.Click("Menu/Hangar/Actions/PlayButton");
  g.sim.GameSeconds(0.5);
  g.UntilLoaded();
  g.sim.Frames(3);
  GameManager::instance->wantedSpot = true;
  // Landing is left to the simulation, and completion is checked once the helicopter is grounded.
  // The cap of 3600 frames, a minute at 60 a second, keeps a failed landing from hanging the test;
  // the assertion after the loop then reports it.
  for (int i = 0; i < 60 * 60 && GameManager::instance->GetOutcome() == GameManager::Outcome::Playing; ++i) {
    if (auto* heli = GameManager::instance->PlayerEngine(); heli && heli->isGrounded) GameManager::instance->CheckComplete();
    g.sim.Frames(1);
  }
  ASSERT_EQ(GameManager::instance->GetOutcome(), GameManager::Outcome::Completed);
  g.sim.Frames(5);
  const analytics::Summary s = ReadLog(g);
  EXPECT_EQ(s.unreadable, 0u);
  // A missing step counts as 0 instead of throwing from at(), so the failure names the step. A
  // step logged twice fails as well.
  for (const char* step : analytics::kFunnel) EXPECT_EQ(s.counts.count(step) ? s.counts.at(step) : 0u, 1u) << step;
  const std::string report = analytics::Report(s);
  EXPECT_NE(report.find("level_complete"), std::string::npos);
  EXPECT_NE(report.find("100.0%"), std::string::npos);
}

TEST(Analytics, AFailedDependencyCheckKeepsCollectionOff) {
  SimOptions o;
  o.registerTypes = RegisterAllTypes;
  Sim sim(o);
  AnalyticsService& service = sim.engine().System<AnalyticsService>();
  // Set before the scene is loaded, so the AnalyticsManager in it meets the failed status from its
  // first frame.
  service.SetDependencyStatus(DependencyStatus::UnavailableMissing);
  LogCapture log;
  sim.LoadJson(R"({"nodes": [{"name": "Analytics", "components": [{"type": "AnalyticsManager"}]}]})");
  sim.Frames(2);
  service.Flush();
  sim.Frames(2);  // the check's result is posted onto the main loop
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not resolve all analytics dependencies: UnavailableMissing"));
  EXPECT_FALSE(service.CollectionEnabled());
  EXPECT_FALSE(sim.Get<AnalyticsManager>("Analytics")->app);
  sim.Get<AnalyticsManager>("Analytics")->LogEventLevel("menu");
  service.Flush();
  EXPECT_EQ(service.EventsWritten(), 0u);
  // an event name that cleans down to nothing is skipped with a line
  sim.Get<AnalyticsManager>("Analytics")->LogEventLevel("123");
  // Collection is still off here, so the warning shows that names are checked even when nothing
  // would be written.
  EXPECT_TRUE(log.Contains(LogLevel::Warn, "event '123' has no name left after cleaning"));
}

TEST(AnalyticsSummary, CountsEventsAndReportsTheFunnel) {
  std::istringstream log(R"({"time":10,"event":"boot"}
{"time":12,"event":"menu"}
{"time":13,"event":"menu"}
not json
{"time":20,"event":"level_start","params":{"chapter":0,"level":1}}
{"time":25}
)");
  analytics::Summary s;
  analytics::AddLog(log, "analytics.jsonl", s);
  EXPECT_EQ(s.lines, 4u);
  EXPECT_EQ(s.unreadable, 2u);
  EXPECT_EQ(s.counts.at("menu"), 2u);
  EXPECT_EQ(s.problems, (std::vector<std::string>{"analytics.jsonl:4: not JSON", "analytics.jsonl:6: no \"event\" name"}));
  const std::string report = analytics::Report(s);
  // The span runs from time 10 to 20. The nameless line's time of 25 doesn't extend it to 15 s.
  EXPECT_NE(report.find("4 events over 10 s, 2 unreadable lines"), std::string::npos) << report;
  // Percentages are taken against the step before, not against boot: 2 menus after 1 boot give
  // 200%, 1 level start after 2 menus gives 50%, and no completion after 1 start gives 0%.
  EXPECT_NE(report.find("menu                    2  200.0%"), std::string::npos) << report;
  EXPECT_NE(report.find("level_start             1   50.0%"), std::string::npos) << report;
  EXPECT_NE(report.find("level_complete          0    0.0%"), std::string::npos) << report;
}

}  // namespace
}  // namespace sky::test
