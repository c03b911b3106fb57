// The flight school's first lesson on the real game, pressed through the widgets and keys as a player would and
// flown by the four axes: its hints follow what the player has done. The engine hint is up until the engine runs
// (a tap on the HUD's engine button or the R key), then the climb hint takes over, the engine hint comes back if
// the engine is switched off on the pad, and the ring over the heliport hands over to the stick's hint up to the
// finish flag. And every lesson's hint keeps clear of the HUD's controls on the screens the game meets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CustomSceneManager.h"
#include "heli/Autopilot.h"
#include "heli/HeliMainEngine.h"
#include "level/GameManager.h"
#include "level/Mission.h"
#include "menu/MenuGame.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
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

struct Box {
  Vec2 lo, hi;
};

Box ScreenBox(const Node& node) {
  const auto c = node.Get<UiRect>()->ScreenCorners();
  Box b{c[0], c[0]};
  for (const Vec2& p : c) b = {glm::min(b.lo, p), glm::max(b.hi, p)};
  return b;
}

bool Overlap(const Box& a, const Box& b) {
  return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y;
}

TEST(LessonHints, EveryLessonsHintKeepsClearOfTheHudsControlsAtEveryScreenShape) {
  const struct {
    const char* name;
    float width, height;
  } screens[] = {{"16:9", 1920, 1080}, {"20:9", 2400, 1080},     {"21:9", 2520, 1080},
                 {"4:3", 1440, 1080},  {"4:3 small", 1024, 768}, {"16:10", 1280, 800}};
  // The controls beside a flight (the first flight's key hint is gone long before a lesson that could meet it;
  // the progress bar and the fire hint belong to levels without lesson hints).
  const char* const controls[] = {"Pause", "Sound", "Camera", "Altimeter", "Speedo", "Engine", "Cargo", "Spray"};
  DataFolder folder;
  MenuGame g(folder.path);
  UiSystem& ui = g.sim->engine().System<UiSystem>();
  int hints = 0;
  // The levels whose mission holds a hint canvas, found in the gameplay scene (every level's mission is in it).
  GameData& d = g.handler().data;
  d.selectedChapterIndex = 0;
  d.selectedLevelIndex = 0;
  g.scenes().LoadSceneAsync("Envoirnment_b", GameSession::Story);
  g.UntilLoaded();
  std::vector<std::pair<int, int>> withHints;
  for (int c = 0; Node* chapter = g.sim->Find("Missions/Chapter" + std::to_string(c)); ++c) {
    const std::vector<Mission*> missions = chapter->GetAllInChildren<Mission>(true);
    for (int l = 0; l < static_cast<int>(missions.size()); ++l)
      if (!missions[static_cast<size_t>(l)]->GetNode().GetAllInChildren<Canvas>(true).empty())
        withHints.push_back({c, l});
  }
  for (const auto& [c, l] : withHints) {
    SCOPED_TRACE("level " + std::to_string(c + 1) + "." + std::to_string(l + 1));
    d.selectedChapterIndex = c;
    d.selectedLevelIndex = l;
    g.scenes().LoadSceneAsync("Envoirnment_b", GameSession::Story);
    g.UntilLoaded();
    Mission* mission = Gm().TheMission();
    ASSERT_NE(mission, nullptr);
    const std::vector<Canvas*> canvases = mission->GetNode().GetAllInChildren<Canvas>(true);
    EXPECT_FALSE(canvases.empty());
    g.Tap("HUD/Briefing/Panel/Go");
    std::vector<std::string> shown(std::begin(controls), std::end(controls));
    if (mission->hasATimer) shown.push_back("Timer");
    // each hint as it will be shown (showing one may hide the one before)
    for (Canvas* canvas : canvases) {
      for (Node* n = &canvas->GetNode(); n && n != &mission->GetNode(); n = n->Parent()) n->SetActive(true);
      Node* frame = canvas->GetNode().FindChild("Frame");
      ASSERT_NE(frame, nullptr) << canvas->GetNode().Path();
      ++hints;
      for (const auto& screen : screens) {
        ui.SetScreenSize({screen.width, screen.height});
        ui.LayOut();
        const Box hint = ScreenBox(*frame);
        for (const std::string& control : shown) {
          Node* n = g.sim->Find("HUD/GamePlay/" + control);
          ASSERT_NE(n, nullptr) << control;
          ASSERT_TRUE(n->ActiveInHierarchy()) << control;
          EXPECT_FALSE(Overlap(hint, ScreenBox(*n)))
              << screen.name << ": " << canvas->GetNode().Path() << " covers " << control;
        }
      }
    }
    ui.SetScreenSize({MenuGame::kWidth, MenuGame::kHeight});
  }
  EXPECT_GE(hints, 7);
}

}  // namespace
}  // namespace sky::menutest
