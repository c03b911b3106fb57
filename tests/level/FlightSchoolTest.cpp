// The flight school (chapter 1) teaches in order on the real gameplay scene: take-off, turns, landing, the
// clock, the winch, the sling, then two lessons that combine them (one starting in the air, with traffic);
// the first lessons show their tutorial panels and one opens with a cutscene. (The countdowns' margins, which
// tighten along the chapter, are the QA table's to show.)
#include <string>
#include <vector>

#include "GameplayFlight.h"
#include "level/Mission.h"
#include "objectives/AirplaneAI.h"
#include "objectives/CargoTarget.h"
#include "objectives/CheckPoints.h"
#include "objectives/Civillian.h"
#include "objectives/LandingGearTutorial.h"
#include "objectives/SlingLoad.h"
#include "objectives/SpeedTutorial.h"
#include "objectives/TakeOffTutorial.h"
#include "platform/cameras/TrackCart.h"

namespace sky::test {
namespace {

template <class T>
bool Has(Node& level) {
  return !level.GetAllInChildren<T>(true).empty();
}

bool HasKind(Node& level, CheckPointType kind) {
  for (CheckPoints* cp : level.GetAllInChildren<CheckPoints>(true))
    if (cp->setCheckPoint == kind) return true;
  return false;
}

TEST(FlightSchool, TheLessonsComeInTheirOrder) {
  GameplayFlight g;
  g.Start(0, 0);
  Node* chapter = g.sim.Find("Missions/Chapter0");
  ASSERT_NE(chapter, nullptr);
  std::vector<Node*> levels;
  std::vector<Mission*> missions;
  for (Node* n : chapter->Children())
    if (Mission* m = n->Get<Mission>()) levels.push_back(n), missions.push_back(m);
  ASSERT_EQ(levels.size(), 8u);

  // 1.1 take-off: its first panel after the briefing, the next one shown by the climb ring
  ASSERT_TRUE(missions[0]->hasTutorial);
  EXPECT_NE(missions[0]->theTutorial->Get<TakeOffTutorial>(), nullptr);
  EXPECT_TRUE(Has<SpeedTutorial>(*levels[0]));
  // 1.2 turns: flags and a finish ring, the stick's panel
  EXPECT_NE(missions[1]->theTutorial->Get<SpeedTutorial>(), nullptr);
  EXPECT_TRUE(HasKind(*levels[1], CheckPointType::Flag) && HasKind(*levels[1], CheckPointType::Final));
  // 1.3 landing on a pad, the landing panel shown on the way; the chapter's opening cutscene
  EXPECT_TRUE(HasKind(*levels[2], CheckPointType::FinalLanded) && Has<LandingGearTutorial>(*levels[2]));
  EXPECT_NE(missions[2]->_director.Get(), nullptr);
  // 1.4 the first countdown
  EXPECT_TRUE(missions[3]->hasATimer);
  for (int l : {0, 1, 2, 4, 5}) EXPECT_FALSE(missions[static_cast<size_t>(l)]->hasATimer) << l;
  // 1.5 the winch: a rescue of as many civilians as wait there, then a pad
  EXPECT_TRUE(missions[4]->isRescue);
  EXPECT_EQ(static_cast<int>(levels[4]->GetAllInChildren<Civillian>(true).size()), missions[4]->objectiveCount);
  // 1.6 the sling: a load, its target, the pad the delivery opens
  auto targets = levels[5]->GetAllInChildren<CargoTarget>(true);
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_NE(targets[0]->load->Get<SlingLoad>(), nullptr);
  ASSERT_NE(targets[0]->nextCheckPoint.Get(), nullptr);
  EXPECT_EQ(targets[0]->nextCheckPoint->Get<CheckPoints>()->setCheckPoint, CheckPointType::FinalLanded);
  // 1.7 airborne, rings, a winch and traffic in the sky; 1.8 the sling against the clock and a roof pad
  EXPECT_TRUE(missions[6]->startAirborn && missions[6]->isRescue && missions[6]->hasATimer);
  EXPECT_TRUE(Has<TrackCart>(*levels[6]) && Has<AirplaneAI>(*levels[6]));
  EXPECT_TRUE(missions[7]->hasATimer && Has<SlingLoad>(*levels[7]) && HasKind(*levels[7], CheckPointType::FinalLanded));
  // every lesson starts somewhere else on the island
  for (size_t a = 0; a < levels.size(); ++a)
    for (size_t b = a + 1; b < levels.size(); ++b)
      EXPECT_GT(glm::length(missions[a]->startPosition->GetTransform().Position() -
                            missions[b]->startPosition->GetTransform().Position()),
                150.0f)
          << levels[a]->Name() << " and " << levels[b]->Name();
}

}  // namespace
}  // namespace sky::test
