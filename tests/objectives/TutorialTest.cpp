#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objectives/RegisterObjectiveTypes.h"
#include "objectives/TutorialManager.h"
#include "support/Sim.h"

namespace sky {
namespace {

// Four switchable objects A..D and one panel of each kind, all hidden at start. Every panel hides A and
// shows B when shown, and shows C and hides D when hidden. The take-off panel also has B in its hide list.
constexpr const char* kPanels = R"({"nodes": [
  {"id": 1, "name": "A"}, {"id": 2, "name": "B", "active": false},
  {"id": 3, "name": "C", "active": false}, {"id": 4, "name": "D"},
  {"id": 10, "name": "TakeOff", "active": false, "components": [{"type": "TakeOffTutorial",
    "toTurnoff_Enable": [{"ref": 1}, {"ref": 2}], "toTurnOn_Enable": [{"ref": 2}],
    "toTurnOn_Disable": [{"ref": 3}], "toTurnoff_Disable": [{"ref": 4}]}]},
  {"id": 11, "name": "Speed", "active": false, "components": [{"type": "SpeedTutorial",
    "toTurnoff_Enable": [{"ref": 1}], "toTurnOn_Enable": [{"ref": 2}],
    "toTurnOn_Disable": [{"ref": 3}], "toTurnoff_Disable": [{"ref": 4}]}]},
  {"id": 12, "name": "Gear", "active": false, "components": [{"type": "LandingGearTutorial",
    "toTurnoff_Enable": [{"ref": 1}], "toTurnOn_Enable": [{"ref": 2}],
    "toTurnOn_Disable": [{"ref": 3}], "toTurnoff_Disable": [{"ref": 4}]}]},
  {"id": 13, "name": "Fire", "active": false, "components": [{"type": "FireFightTutorial",
    "toTurnoff_Enable": [{"ref": 1}], "toTurnOn_Enable": [{"ref": 2}],
    "toTurnOn_Disable": [{"ref": 3}], "toTurnoff_Disable": [{"ref": 4}]}]},
  {"name": "Tutorials", "components": [{"type": "TutorialManager", "tutorials": [{"ref": 10}, {"ref": 11}],
    "takeOffTutorial": {"ref": 10}, "speedTutorial": {"ref": 11}, "speedDownTutorial": {"ref": 11},
    "landingGearDownTutorial": {"ref": 12}, "fireFightTutorial": {"ref": 13}}]}
]})";

std::string States(Sim& sim) {
  std::string s;
  for (const char* n : {"A", "B", "C", "D"}) s += sim.Find(n)->ActiveSelf() ? '1' : '0';
  return s;
}

void Reset(Sim& sim) {
  sim.Find("A")->SetActive(true);
  sim.Find("B")->SetActive(false);
  sim.Find("C")->SetActive(false);
  sim.Find("D")->SetActive(true);
}

TEST(TutorialPanels, ShowAndHidePassesPerKind) {
  struct Case { const char* panel; const char* afterShow; const char* afterHide; };
  const Case cases[] = {
      {"TakeOff", "0101", "0110"},  // B in both lists of the show pass: the later list (show) wins
      {"Speed", "0101", "0110"},
      {"Gear", "0101", "0110"},
      {"Fire", "0101", "0101"},     // hiding the fire-fighting panel changes nothing
  };
  Sim sim(RegisterObjectiveTypes);
  sim.LoadJson(kPanels);
  sim.Frames(1);
  EXPECT_EQ(States(sim), "1001");
  for (const Case& c : cases) {
    Reset(sim);
    Node* panel = sim.Find(c.panel);
    panel->SetActive(true);
    EXPECT_EQ(States(sim), c.afterShow) << c.panel;
    panel->SetActive(false);
    EXPECT_EQ(States(sim), c.afterHide) << c.panel;
  }
}

TEST(TutorialPanels, ShowingAShownPanelChangesNothingAndShowingAgainRepeatsThePass) {
  Sim sim(RegisterObjectiveTypes);
  sim.LoadJson(kPanels);
  Node* panel = sim.Find("Speed");
  panel->SetActive(true);
  sim.Find("A")->SetActive(true);  // changed by hand while the panel is up
  panel->SetActive(true);          // already shown: no pass
  EXPECT_EQ(States(sim), "1101");
  panel->SetActive(false);
  Reset(sim);
  panel->SetActive(true);          // shown again: the pass runs again
  EXPECT_EQ(States(sim), "0101");
}

TEST(TutorialManager, OperationsShowTheirPanels) {
  struct Case { void (TutorialManager::*op)(); const char* panel; };
  const Case cases[] = {
      {&TutorialManager::TakeOffTutorial, "TakeOff"},
      {&TutorialManager::SpeedTutorial, "Speed"},
      {&TutorialManager::SpeedDownTutorial, "Speed"},
      {&TutorialManager::LandingGearDownTutorial, "Gear"},
      {&TutorialManager::FireFightTutorial, "Fire"},
  };
  Sim sim(RegisterObjectiveTypes);
  sim.LoadJson(kPanels);
  TutorialManager* manager = TutorialManager::instance.Get();
  ASSERT_NE(manager, nullptr);
  for (const Case& c : cases) {
    sim.Find(c.panel)->SetActive(false);
    (manager->*c.op)();
    EXPECT_TRUE(sim.Find(c.panel)->ActiveSelf()) << c.panel;
  }
  manager->TutorialEnds();
}

TEST(TutorialManager, ASecondManagerRemovesItself) {
  Sim sim(RegisterObjectiveTypes);
  sim.LoadJson(kPanels);
  TutorialManager* first = TutorialManager::instance.Get();
  sim.LoadJson(R"({"nodes": [{"name": "Tutorials2", "components": [{"type": "TutorialManager"}]}]})", "Second");
  sim.Frames(1);
  EXPECT_EQ(TutorialManager::instance.Get(), first);
  EXPECT_EQ(sim.Find("Tutorials2"), nullptr);
}

}  // namespace
}  // namespace sky
