// The flight school's first lesson on the real game, pressed through the widgets and keys as a player would, flown by the four axes:
// its hints follow what the player has done. The engine hint is up until the engine runs (a tap on the HUD's
// engine button or the R key), then the climb hint takes over, the engine hint comes back if the engine is
// switched off on the pad, and the ring over the heliport hands over to the stick's hint up to the finish flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "heli/Autopilot.h"
#include "heli/HeliMainEngine.h"
#include "level/GameManager.h"
#include "menu/MenuGame.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"
#include "settings/SettingsSystem.h"

namespace sky::menutest {
namespace {

const std::string kLesson = "Missions/Chapter0/Level0_FirstFlight/";
const char* const kHints[] = {"TakeOffTutorial", "ClimbTutorial", "SpeedTutorial"};

GameManager& Gm() { return *GameManager::instance.Get(); }

// The lesson's hints on screen now, in lesson order, joined by '+' (empty: none).
std::string HintsShown(MenuGame& g) {
  std::string out;
  for (const char* name : kHints) {
    Node* panel = g.sim->Find(kLesson + name);
    if (!panel || !panel->ActiveInHierarchy()) continue;
    out += (out.empty() ? "" : "+") + std::string(name);
  }
  return out;
}

std::string HintText(MenuGame& g, const char* panel) { return g.TextAt(kLesson + panel + "/Hint/Frame/Text"); }

TEST(LessonHints, TheEngineHintGivesWayOnceTheEngineRunsAndTheLessonFlowsToItsFinish) {
  DataFolder folder;
  MenuGame g(folder.path);
  g.sim->engine().System<SettingsSystem>();  // the key bindings, as the program has them
  InputState& keys = g.sim->engine().System<InputSystem>().State();
  g.Tap("Menu/Main/PlayButton");
  g.Settle();
  g.Tap("Menu/Levels/Window/Pages/Strip/Chapter1/Row/Level1");
  g.Settle();
  g.Tap("Menu/Hangar/Actions/PlayButton");
  g.sim->GameSeconds(0.6);
  g.UntilLoaded();
  ASSERT_NE(GameManager::instance.Get(), nullptr);
  HeliMainEngine& heli = *Gm().PlayerEngine();
  EXPECT_EQ(HintsShown(g), "");  // the briefing first
  g.Tap("HUD/Briefing/Panel/Go");
  g.sim->Frames(2);

  // engine off: the engine hint alone, and it speaks of the engine
  EXPECT_EQ(HintsShown(g), "TakeOffTutorial");
  EXPECT_NE(HintText(g, "TakeOffTutorial").find("ENGINE"), std::string::npos);
  g.sim->GameSeconds(2);
  EXPECT_EQ(HintsShown(g), "TakeOffTutorial");  // it waits for the player

  // the HUD's engine button: the engine runs and the climb hint takes over
  g.Tap("HUD/GamePlay/Engine");
  g.sim->Frames(2);
  EXPECT_TRUE(heli.isEngine);
  EXPECT_EQ(HintsShown(g), "ClimbTutorial");
  EXPECT_NE(HintText(g, "ClimbTutorial").find("climb"), std::string::npos);

  // switched off again on the pad: back to the engine hint; R starts it and the climb hint is back
  g.Tap("HUD/GamePlay/Engine");
  g.sim->Frames(2);
  EXPECT_FALSE(heli.isEngine);
  EXPECT_EQ(HintsShown(g), "TakeOffTutorial");
  keys.KeyDown(Key::R);
  g.sim->Frames(1);
  keys.KeyUp(Key::R);
  g.sim->Frames(2);
  EXPECT_TRUE(heli.isEngine);
  EXPECT_EQ(HintsShown(g), "ClimbTutorial");

  // the rotor lifts it off the pad; the hint stays up until the ring
  g.sim->GameSeconds(3);
  EXPECT_FALSE(heli.isGrounded);
  EXPECT_EQ(HintsShown(g), "ClimbTutorial");

  // the rest of the lesson through the four axes: the ring hands over to the stick's hint, the flag finishes
  auto* pilot = Gm().playerHeli->Add<Autopilot>();
  pilot->TakeOff(30);                    // levels off at the ring's height
  pilot->FlyThrough(Vec3(0, 30, 45));    // the ring over the heliport
  pilot->FlyThrough(Vec3(55, 34, 150));  // the finish flag on the hill
  std::vector<std::string> seen{HintsShown(g)};
  for (int i = 0; i < 60 * 240 && Gm().GetOutcome() == GameManager::Outcome::Playing; ++i) {
    g.sim->Frames(1);
    if (const std::string now = HintsShown(g); now != seen.back()) seen.push_back(now);
  }
  EXPECT_EQ(Gm().GetOutcome(), GameManager::Outcome::Completed) << "autopilot at " << pilot->Current();
  EXPECT_EQ(seen, (std::vector<std::string>{"ClimbTutorial", "SpeedTutorial"}));
}

}  // namespace
}  // namespace sky::menutest
