#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objectives/RegisterObjectiveTypes.h"
#include "objectives/TutorialManager.h"
#include "platform/ui/RegisterUiTypes.h"
#include "platform/ui/Toggle.h"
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

// A switch and two panels: the first moves on to the second once the switch is on, the second goes back once it
// is off; a third moves on to nothing.
constexpr const char* kSteps = R"({"nodes": [
  {"id": 1, "name": "Switch", "components": [{"type": "Toggle", "isOn": false}]},
  {"id": 10, "name": "First", "active": false, "components": [
    {"type": "TakeOffTutorial"}, {"type": "TutorialStep", "toggle": {"ref": 1}, "next": {"ref": 11}}]},
  {"id": 11, "name": "Second", "active": false, "components": [
    {"type": "TakeOffTutorial", "toTurnoff_Enable": [{"ref": 10}]},
    {"type": "TutorialStep", "toggle": {"ref": 1}, "whenOn": false, "next": {"ref": 10}}]},
  {"id": 12, "name": "Last", "active": false, "components": [{"type": "TutorialStep", "toggle": {"ref": 1}}]}
]})";

std::string Shown(Sim& sim) {
  std::string s;
  for (const char* n : {"First", "Second", "Last"}) s += sim.Find(n)->ActiveSelf() ? '1' : '0';
  return s;
}

TEST(TutorialStep, APanelMovesOnWhenItsSwitchStandsAtItsStateWhetherSwitchedBeforeOrWhileShown) {
  Sim sim([](TypeRegistry& r) {
    RegisterUiTypes(r);
    RegisterObjectiveTypes(r);
  });
  sim.LoadJson(kSteps);
  Toggle* engine = sim.Get<Toggle>("Switch");
  sim.Find("First")->SetActive(true);
  sim.Frames(3);
  EXPECT_EQ(Shown(sim), "100");  // waits for the switch
  engine->SetIsOn(true);
  sim.Frames(1);
  EXPECT_EQ(Shown(sim), "010");
  sim.Frames(3);
  EXPECT_EQ(Shown(sim), "010");  // and stays there while it is on
  engine->SetIsOn(false);
  sim.Frames(1);
  EXPECT_EQ(Shown(sim), "100");  // switched off again: back
  sim.Frames(3);
  EXPECT_EQ(Shown(sim), "100");
  // a panel shown after the switch was made moves on at once; one with nothing next just goes
  sim.Find("First")->SetActive(false);
  engine->SetIsOnWithoutNotify(true);
  sim.Find("Last")->SetActive(true);
  sim.Frames(1);
  EXPECT_EQ(Shown(sim), "000");
  sim.Find("First")->SetActive(true);
  sim.Frames(1);
  EXPECT_EQ(Shown(sim), "010");
}

}  // namespace
}  // namespace sky
