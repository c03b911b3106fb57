// The island chapter's levels flown to the end in the real gameplay scene, each with a catalogue helicopter of the
// type the level asks for, by the objective pilot that level QA flies with: it follows the level's live objectives
// (gates, balloons, stars, the rescue line, fire and chase areas, pads) and the level must complete before its
// countdown, with a margin in the chapter's range, without an error line on the way.
#include "GameplayFlight.h"
#include "core/RuntimeResources.h"
#include "level/Mission.h"
#include "platform/base/Log.h"
#include "qa/ObjectivePilot.h"

namespace sky::test {
namespace {

constexpr int kIslandChapter = 2;

// The first catalogue helicopter a level of this type may be flown with.
int HelicopterFor(JetType type) {
  const auto catalogue = RuntimeResources::Instance();
  for (size_t i = 0; i < catalogue->jets.size(); ++i)
    if (type == JetType::All || catalogue->jets[i].jetType == type) return int(i);
  return -1;
}

int IslandLevels() {
  const auto catalogue = RuntimeResources::Instance();
  return catalogue ? int(catalogue->chapters.at(kIslandChapter).chapterLevels.size()) : 0;
}

class IslandChapter : public ::testing::TestWithParam<int> {};

TEST_P(IslandChapter, TheObjectivePilotCompletesTheLevelInsideItsCountdown) {
  const int level = GetParam();
  GameplayFlight g;
  if (level >= IslandLevels()) GTEST_SKIP() << "the chapter has " << IslandLevels() << " levels";
  const JetType type = RuntimeResources::Instance()->chapters.at(kIslandChapter).chapterLevels.at(size_t(level)).jetType;
  const int heli = HelicopterFor(type);
  ASSERT_GE(heli, 0) << "no helicopter for the level's type";
  LogCapture log;
  g.Start(kIslandChapter, level, heli);
  Mission* mission = g.gm().TheMission();
  ASSERT_NE(mission, nullptr);
  ASSERT_FALSE(mission->thingsToEnable.empty());

  int reached = 0;
  ObjectivePilot pilot(g.sim.engine(), [&](const std::string&) { ++reached; });
  const double started = g.sim.time().GameTime();
  while (g.Playing() && g.sim.time().GameTime() - started < 600) {
    // An opening cutscene ends in a second briefing: confirm it as a player does.
    if (Node* briefing = g.hud().Breafing_UI.Get(); briefing && briefing->ActiveSelf()) g.hud().OnConfirmBreafing();
    g.sim.Frames(1);
    pilot.Step();
  }
  EXPECT_EQ(g.gm().GetOutcome(), GameManager::Outcome::Completed)
      << "after " << reached << " objectives, going for " << pilot.Goal() << ", at " << g.At().x << " " << g.At().y
      << " " << g.At().z;
  EXPECT_FALSE(g.heli().hasCrashed);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  ASSERT_TRUE(mission->hasATimer) << "every island level runs against the clock";
  // The countdown restarts when an opening cutscene ends, so the margin is what its clock has left.
  const float left = mission->Countdown().Remaining();
  const float margin = left / mission->missionDuration;
  EXPECT_GE(margin, 0.15f) << "the countdown leaves less than 15% margin";
  EXPECT_LE(margin, 0.50f) << "the countdown leaves more than 50% margin";
  std::printf("level 3.%d: completed in %.1f s, %.0f s of %.0f s left (%.0f%%)\n", level + 1,
              g.sim.time().GameTime() - started, left, mission->missionDuration, 100.0 * margin);
}

// Eight levels and room for more; the ones past the chapter's end skip.
INSTANTIATE_TEST_SUITE_P(Levels, IslandChapter, ::testing::Range(0, 8),
                         [](const auto& param) { return "Level" + std::to_string(param.param + 1); });

}  // namespace
}  // namespace sky::test
