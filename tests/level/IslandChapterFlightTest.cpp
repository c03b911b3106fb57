// The island chapter's levels flown to the end in the real gameplay scene, each with a catalogue helicopter of the
// type the level asks for: the autopilot follows the level's live checkpoint chain from the first checkpoint the
// mission switches on (flying through gates, rings and balloons, landing on pads) and the level must complete,
// before its countdown where it has one, without an error line on the way.
#include "GameplayFlight.h"
#include "core/RuntimeResources.h"
#include "level/Mission.h"
#include "objectives/CheckPoints.h"
#include "platform/base/Log.h"

namespace sky::test {
namespace {

constexpr int kIslandChapter = 2;

// Where the autopilot aims at a checkpoint: the middle of its trigger volume.
Vec3 VolumeMiddle(const Node& node) {
  const auto* box = node.Get<BoxCollider>();
  const Vec3 center = box ? box->center : Vec3(0);
  return Vec3(node.GetTransform().LocalToWorld() * Vec4(center, 1.0f));
}

// The first catalogue helicopter a level of this type may be flown with.
int HelicopterFor(JetType type) {
  const auto catalogue = RuntimeResources::Instance();
  for (size_t i = 0; i < catalogue->jets.size(); ++i)
    if (type == JetType::All || catalogue->jets[i].jetType == type) return int(i);
  return -1;
}

class IslandChapter : public ::testing::TestWithParam<int> {};

TEST_P(IslandChapter, TheAutopilotFliesTheLevelsCheckpointChainToCompletion) {
  const int level = GetParam();
  GameplayFlight g;
  const JetType type = RuntimeResources::Instance()->chapters.at(kIslandChapter).chapterLevels.at(size_t(level)).jetType;
  const int heli = HelicopterFor(type);
  ASSERT_GE(heli, 0) << "no helicopter for the level's type";
  LogCapture log;
  g.Start(kIslandChapter, level, heli);
  Mission* mission = g.gm().TheMission();
  ASSERT_NE(mission, nullptr);
  ASSERT_FALSE(mission->thingsToEnable.empty());
  const double started = g.sim.time().GameTime();

  Node* checkpoint = mission->thingsToEnable.front().Get();
  ASSERT_NE(checkpoint, nullptr);
  bool tookOff = false;
  int reached = 0;
  while (checkpoint && g.Playing()) {
    const auto* kind = checkpoint->Get<CheckPoints>();
    ASSERT_NE(kind, nullptr) << checkpoint->Name() << " is not a checkpoint";
    const Vec3 at = VolumeMiddle(*checkpoint);
    SCOPED_TRACE(checkpoint->Name());
    if (!tookOff) {
      g.pilot->TakeOff(std::max(at.y, g.Surface(g.At()) + Autopilot::kDefaultClearance));
      ASSERT_TRUE(g.Fly(60));
      tookOff = true;
    }
    if (kind->setCheckPoint == CheckPointType::FinalLanded) {
      // The pad's trigger stands on the surface: land on what is under its middle.
      g.pilot->FlyTo(at, std::max(g.At().y, at.y + 15));
      ASSERT_TRUE(g.Fly(240)) << "still " << g.pilot->Current();
      g.pilot->Land({at.x, g.Surface(at), at.z});
    } else {
      g.pilot->FlyThrough(at);
    }
    g.Fly(240);
    ++reached;
    checkpoint = kind->nextCheckPoint.Get();
  }
  ASSERT_TRUE(g.UntilEnded(20)) << "the level did not end after " << reached << " checkpoints";
  EXPECT_EQ(g.gm().GetOutcome(), GameManager::Outcome::Completed)
      << "after " << reached << " checkpoints, at " << g.At().x << " " << g.At().y << " " << g.At().z;
  EXPECT_FALSE(g.heli().hasCrashed);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  const double took = g.sim.time().GameTime() - started;
  if (mission->hasATimer) {
    // A countdown the autopilot beats with room to spare, yet not so much that it never presses.
    EXPECT_LT(took, mission->missionDuration / 1.15) << "the countdown leaves less than 15% margin";
    EXPECT_GT(took, mission->missionDuration / 1.5) << "the countdown leaves more than 50% margin";
  }
  std::printf("level 3.%d: completed in %.1f s of %.0f s\n", level + 1, took, mission->hasATimer ? mission->missionDuration : 0.0);
}

INSTANTIATE_TEST_SUITE_P(Levels, IslandChapter, ::testing::Range(0, 5),
                         [](const auto& param) { return "Level" + std::to_string(param.param + 1); });

}  // namespace
}  // namespace sky::test
