// Level QA on the game's real levels, per mission kind: each kind fails one way (a time-out for a slow pilot, a
// crash after an engine cut high up) as the level flow says: the failure screen, nothing credited, nothing
// cleared or opened, the flight's fuel spent, back in the menu. And what the pilot does beyond flying to a point:
// the chase behind a moving aircraft (its area rides along and the pilot stays inside until the bar is full),
// fires that sink away under the water one after the other, and an opening cutscene watched from the start.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "app/RegisterAllTypes.h"
#include "core/BaseScene.h"
#include "core/DataHandler.h"
#include "heli/Autopilot.h"
#include "heli/HeliMainEngine.h"
#include "level/GameManager.h"
#include "level/Mission.h"
#include "menu/MenuGame.h"
#include "menu/MenueManager.h"
#include "objectives/CargoTarget.h"
#include "objectives/CheckPoints.h"
#include "objectives/Civillian.h"
#include "platform/anim/TimelineDirector.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiSystem.h"
#include "qa/LevelQa.h"
#include "support/Sim.h"

namespace sky {
namespace {

// One boot of the game on a fresh data folder, up to its main menu; plays one level through LevelQa.
struct QaRun {
  menutest::DataFolder folder;
  std::unique_ptr<Sim> sim;
  std::string out;
  int exitCode = -1;

  QaRun() {
    SimOptions o;
    o.registerTypes = RegisterAllTypes;
    o.dataDir = folder.path;
    sim = std::make_unique<Sim>(o);
    BaseScene::Load(sim->engine());
    for (int i = 0; i < 3000 && !MenueManager::instance.Get(); ++i) sim->Frames(1);
  }
  const LevelQa::Result& Play(int chapter, int level, const std::function<void()>& eachFrame) {
    std::ostringstream lines;
    LevelQa& qa = sim->engine().System<LevelQa>();
    qa.Start(chapter, level, lines);
    for (int i = 0; i < 60 * 60 * 20 && !qa.Done(); ++i) {
      sim->Frames(1);
      eachFrame();
    }
    EXPECT_TRUE(qa.Done());
    out = lines.str();
    exitCode = sim->engine().ExitCode();
    return qa.Outcome();
  }
  Node* Find(const std::string& path) const {
    for (Scene* s : sim->engine().Scenes())
      if (Node* n = s->Find(path)) return n;
    return nullptr;
  }
  LevelData& Saved(int chapter, int level) {
    return *(
        *(*DataHandler::Instance()->data.chapters)[static_cast<size_t>(chapter)]->c_levels)[static_cast<size_t>(level)];
  }
};

Autopilot* LevelAutopilot() {
  GameManager* gm = GameManager::instance.Get();
  return gm && gm->playerHeli.Get() ? gm->playerHeli->Get<Autopilot>() : nullptr;
}

enum class Failure { TimeOut, Crash };

// What the level must hold for the row to stand for its kind.
bool Holds(Node& mission, const std::string& kind) {
  auto has = [&](CheckPointType t) {
    for (CheckPoints* cp : mission.GetAllInChildren<CheckPoints>(true))
      if (cp->setCheckPoint == t) return true;
    return false;
  };
  if (kind == "rings and flags") return has(CheckPointType::AirRace) && has(CheckPointType::Final);
  if (kind == "stars and balloons") return has(CheckPointType::Star) && has(CheckPointType::HotAirBalloon);
  if (kind == "landing") return has(CheckPointType::FinalLanded);
  if (kind == "fire") return has(CheckPointType::FillAeria);
  if (kind == "rescue") return !mission.GetAllInChildren<Civillian>(true).empty();
  if (kind == "sling") return !mission.GetAllInChildren<CargoTarget>(true).empty();
  if (kind == "chase") return has(CheckPointType::theChase);
  return false;
}

struct FailureCase {
  const char* name;
  const char* kind;
  int chapter, level;  // from 0
  Failure failure;
};

class MissionFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(MissionFailure, EndsOnTheFailureScreenWithNothingCreditedAndTheFuelSpent) {
  const FailureCase& c = GetParam();
  QaRun run;
  const int cash = DataHandler::Instance()->GetData("cash");
  const int gold = DataHandler::Instance()->GetData("gold");
  bool held = false, failureScreen = false, cut = false;
  const LevelQa::Result& result = run.Play(c.chapter, c.level, [&] {
    GameManager* gm = GameManager::instance.Get();
    if (Mission* m = gm ? gm->TheMission() : nullptr) held = held || Holds(m->GetNode(), c.kind);
    if (Node* screen = run.Find("HUD/GameOver/Failed"); screen && screen->ActiveInHierarchy()) failureScreen = true;
    Autopilot* pilot = LevelAutopilot();
    if (!pilot) return;
    if (c.failure == Failure::TimeOut) {
      pilot->cruiseSpeed = 5.0f;  // a third of the pilot's pace
      return;
    }
    // The pilot climbs high; up there a player's finger switches the engine off through the HUD.
    if (cut) return;
    pilot->minClearance = 70.0f;
    const float start = gm->TheMission()->startPosition->GetTransform().Position().y;
    if (gm->playerHeli->GetTransform().Position().y < start + 55.0f) return;
    pilot->SetEnabled(false);
    Node* toggle = run.Find("HUD/GamePlay/Engine");
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(run.sim->engine().System<UiSystem>().Tap(*toggle));
    cut = true;
  });
  const std::string name = fmt::format("level {}\\.{}", c.chapter + 1, c.level + 1);
  EXPECT_TRUE(held) << "level " << c.chapter + 1 << "." << c.level + 1 << " holds no " << c.kind
                    << " objective any more; point this row at one that does";
  EXPECT_EQ(run.exitCode, LevelQa::kFailed) << run.out;
  const char* reason = c.failure == Failure::TimeOut ? "time out" : "crashed";
  EXPECT_TRUE(
      std::regex_search(run.out, std::regex(fmt::format(R"((^|\n){}: failed \({}\) in [0-9]+ s\n)", name, reason))))
      << run.out;
  if (c.failure == Failure::TimeOut) {
    EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(\n  countdown [0-9]+ s, 0 s left \(0% margin\)\n)")))
        << run.out;
  } else {
    EXPECT_TRUE(cut);
  }
  EXPECT_TRUE(failureScreen);
  EXPECT_EQ(result.fuelUsed, 1);
  EXPECT_EQ(DataHandler::Instance()->GetData("cash"), cash);
  EXPECT_EQ(DataHandler::Instance()->GetData("gold"), gold);
  const LevelData& saved = run.Saved(c.chapter, c.level);
  EXPECT_FALSE(saved.l_cleared);
  EXPECT_EQ(saved.stars, 0);
  const auto& levels = *(*DataHandler::Instance()->data.chapters)[static_cast<size_t>(c.chapter)]->c_levels;
  if (static_cast<size_t>(c.level + 1) < levels.size()) {
    EXPECT_FALSE(run.Saved(c.chapter, c.level + 1).l_unlocked);
  }
  EXPECT_NE(MenueManager::instance.Get(), nullptr);  // back in the menu
  EXPECT_EQ(GameManager::instance.Get(), nullptr);
}

// One real level per mission kind, the failures split between the two ways.
const FailureCase kFailures[] = {
    {"RingsAndFlagsTimeOut", "rings and flags", 1, 2, Failure::TimeOut},
    {"StarsAndBalloonsCrash", "stars and balloons", 1, 3, Failure::Crash},
    {"LandingCrash", "landing", 0, 2, Failure::Crash},
    {"FireTimeOut", "fire", 1, 1, Failure::TimeOut},
    {"RescueCrash", "rescue", 1, 4, Failure::Crash},
    {"SlingCrash", "sling", 0, 5, Failure::Crash},
    {"ChaseTimeOut", "chase", 1, 5, Failure::TimeOut},
};

std::string CaseName(const ::testing::TestParamInfo<FailureCase>& p) { return p.param.name; }

INSTANTIATE_TEST_SUITE_P(Kinds, MissionFailure, ::testing::ValuesIn(kFailures), CaseName);

// The coast chase: the smuggler's plane flies its loop and the chase area rides behind it; the pilot catches
// up and keeps inside the moving area until the bar is full.
TEST(ChasePilot, FollowsTheMovingAircraftAndStaysInsideItsAreaUntilTheBarIsFull) {
  QaRun run;
  const std::string zonePath = "Missions/Chapter1/Level5_CoastChase/Chase/Smuggler/ChaseZone";
  Vec3 first(0.0f), last(0.0f);
  bool seen = false;
  double inside = 0, longestInside = 0, stretch = 0;
  run.Play(1, 5, [&] {
    GameManager* gm = GameManager::instance.Get();
    Node* zone = run.Find(zonePath);
    if (!gm || !zone || !zone->ActiveInHierarchy() || gm->LevelEnded()) return;
    const Vec3 at = gm->playerHeli->GetTransform().Position();
    const Vec3 z = zone->GetTransform().Position();
    if (!seen) first = z, seen = true;
    last = z;
    const Vec3 local = Vec3(glm::inverse(zone->GetTransform().LocalToWorld()) * Vec4(at, 1.0f));
    const Vec3 half = zone->Get<BoxCollider>()->size * 0.5f;
    const float dt = run.sim->engine().GetTime().DeltaTime();
    if (std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z) {
      inside += dt, stretch += dt;
      longestInside = std::max(longestInside, stretch);
    } else {
      stretch = 0;
    }
  });
  EXPECT_EQ(run.exitCode, LevelQa::kCompleted) << run.out;
  EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(reached ChaseZone \(theChase\)\n)"))) << run.out;
  ASSERT_TRUE(seen);
  EXPECT_GT(glm::length(last - first), 300.0f);  // the area travelled with the plane
  // The bar fills by 3 for each whole second inside, so some 34 s in the moving area (the helicopter's own
  // volume counts, a little more than its middle measured here), in long stretches along the straights.
  EXPECT_GE(inside, 28.0);
  EXPECT_GE(longestInside, 12.0);
}

// The plateau wildfires: each fire sinks away under the water with its fire area, so the pilot holds one until it
// is out of reach, goes on to the next, and only the third fills the bar.
TEST(FirePilot, PutsOutEachSinkingFireInTurnAndTheThirdFillsTheBar) {
  QaRun run;
  float lowest[3] = {0, 0, 0};  // how far each fire's flames sank
  run.Play(1, 7, [&] {
    for (int i = 0; i < 3; ++i)
      if (Node* flames = run.Find(fmt::format("Missions/Chapter1/Level7_PlateauWildfires/Fire{}/Flames", i + 1)))
        lowest[i] = std::min(lowest[i], flames->GetTransform().LocalPosition().y);
  });
  EXPECT_EQ(run.exitCode, LevelQa::kCompleted) << run.out;
  const std::regex order(
      R"(put out FireZone1 \(FillAeria\)[^]*put out FireZone2 \(FillAeria\)[^]*reached FireZone3 \(FillAeria\))");
  EXPECT_TRUE(std::regex_search(run.out, order)) << run.out;
  EXPECT_LT(lowest[0], -10.0f);
  EXPECT_LT(lowest[1], -10.0f);
  EXPECT_LT(lowest[2], 0.0f);  // watered until the bar was full
}

// The lake circuit opens with its cutscene: the helicopter waits at the start while the camera sweeps the lake,
// then the briefing comes again and the circuit is flown.
TEST(CutscenePilot, WaitsAtTheStartWhileTheOpeningCutscenePlaysThenFliesTheLevel) {
  QaRun run;
  bool played = false, movedDuring = false;
  run.Play(1, 0, [&] {
    GameManager* gm = GameManager::instance.Get();
    Mission* m = gm ? gm->TheMission() : nullptr;
    TimelineDirector* intro = m ? m->_director.Get() : nullptr;
    if (!intro || !intro->GetNode().ActiveInHierarchy() || intro->State() != TimelineState::Playing) return;
    played = true;
    const Vec3 start = m->startPosition->GetTransform().Position();
    if (glm::length(gm->playerHeli->GetTransform().Position() - start) > 1.0f) movedDuring = true;
  });
  EXPECT_TRUE(played);
  EXPECT_FALSE(movedDuring);
  EXPECT_EQ(run.exitCode, LevelQa::kCompleted) << run.out;
  EXPECT_TRUE(std::regex_search(run.out, std::regex(R"(reached Finish \(Final\))"))) << run.out;
}

}  // namespace
}  // namespace sky
