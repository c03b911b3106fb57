// The HUD's screens as a player reads them: every level's briefing, written per level, fits the briefing panel
// (laid out in the real text widget with the game's own font, between the title and the start button), so does
// every lesson's hint in its frame, and the tutorial hints stay under the briefing, pause and end screens.
#include <string>

#include "GameplayFlight.h"
#include "hud/UI_Manager.h"
#include "level/Mission.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiFonts.h"
#include "platform/ui/UiSystem.h"

namespace sky::test {
namespace {

TEST(Briefings, EveryLevelsBriefingFitsItsPanel) {
  GameplayFlight g;
  g.Start(0, 0);
  UiFonts& fonts = g.sim.engine().System<UiSystem>().Fonts();
  if (!fonts.Face(false)) GTEST_SKIP() << "the DejaVu font files are not installed";
  UI_Manager* hud = UI_Manager::instance.Get();
  ASSERT_NE(hud, nullptr);
  Text* text = hud->brefingText.Get();
  ASSERT_NE(text, nullptr);
  int levels = 0;
  for (const char* chapter : {"Missions/Chapter0", "Missions/Chapter1", "Missions/Chapter2"}) {
    Node* node = g.sim.Find(chapter);
    ASSERT_NE(node, nullptr) << chapter;
    for (Mission* m : node->GetAllInChildren<Mission>(true)) {
      ++levels;
      EXPECT_FALSE(m->breafingText.empty()) << m->GetNode().Path();
      text->SetText(m->breafingText);
      const TextLayoutResult& laid = text->Layout(fonts);
      EXPECT_TRUE(laid.fits) << m->GetNode().Path() << ": " << laid.lineCount << " lines at size " << laid.fontSize;
    }
  }
  EXPECT_GE(levels, 24);
}

TEST(Briefings, EveryLessonsHintFitsItsFrame) {
  GameplayFlight g;
  g.Start(0, 0);
  UiSystem& ui = g.sim.engine().System<UiSystem>();
  if (!ui.Fonts().Face(false)) GTEST_SKIP() << "the DejaVu font files are not installed";
  // The levels whose mission holds a hint canvas; a canvas is laid out only while its level runs.
  std::vector<std::pair<int, int>> withHints;
  const char* chapters[] = {"Missions/Chapter0", "Missions/Chapter1", "Missions/Chapter2"};
  for (int c = 0; c < 3; ++c) {
    const std::vector<Mission*> missions = g.sim.Find(chapters[c])->GetAllInChildren<Mission>(true);
    for (int l = 0; l < static_cast<int>(missions.size()); ++l)
      if (!missions[static_cast<size_t>(l)]->GetNode().GetAllInChildren<Canvas>(true).empty()) withHints.push_back({c, l});
  }
  ASSERT_FALSE(withHints.empty());
  int hints = 0;
  for (const auto& [chapter, level] : withHints) {
    if (chapter != 0 || level != 0) g.Start(chapter, level);
    Mission* mission = g.gm().TheMission();
    ASSERT_NE(mission, nullptr);
    // Hints shown later in the level are switched on here one at a time, so each canvas is laid out as it will
    // be (showing a hint may hide the one before it).
    for (Canvas* canvas : mission->GetNode().GetAllInChildren<Canvas>(true)) {
      for (Node* n = &canvas->GetNode(); n && n != &mission->GetNode(); n = n->Parent()) n->SetActive(true);
      ui.LayOut();
      Node* frame = canvas->GetNode().FindChild("Frame");
      for (Text* text : frame ? frame->GetAllInChildren<Text>(true) : std::vector<Text*>{}) {
        ++hints;
        const TextLayoutResult& laid = text->Layout(ui.Fonts());
        EXPECT_TRUE(laid.fits) << text->GetNode().Path() << ": " << laid.lineCount << " lines at size " << laid.fontSize;
      }
    }
  }
  EXPECT_GT(hints, 0);
}

TEST(Briefings, TutorialHintsDrawUnderTheBriefingPauseAndEndScreens) {
  GameplayFlight g;
  g.Start(0, 0);
  UI_Manager* hud = UI_Manager::instance.Get();
  ASSERT_NE(hud, nullptr);
  Node* tutorial = hud->GetNode().FindChild("Tutorial");
  ASSERT_NE(tutorial, nullptr);
  for (const Ref<Node>& screen : {hud->Breafing_UI, hud->pause_UI, hud->gameOver_UI}) {
    ASSERT_NE(screen.Get(), nullptr);
    ASSERT_EQ(screen.Get()->Parent(), tutorial->Parent());
    EXPECT_LT(tutorial->SiblingIndex(), screen.Get()->SiblingIndex()) << screen.Get()->Name();
  }
  // The lessons' own hint canvases at the top of the screen sort under the HUD's canvas, so its briefing, pause
  // and end screens cover them (a hint low on the screen, over nothing of the HUD's, may sort above it).
  const Canvas* hudCanvas = hud->GetNode().Get<Canvas>();
  ASSERT_NE(hudCanvas, nullptr);
  int topHints = 0;
  for (Canvas* canvas : g.sim.Find("Missions")->GetAllInChildren<Canvas>(true)) {
    Node* frame = canvas->GetNode().FindChild("Frame");
    const UiRect* rect = frame ? frame->Get<UiRect>() : nullptr;
    if (!rect || rect->anchorMin.y < 1.0f) continue;
    ++topHints;
    EXPECT_LT(canvas->sortingOrder, hudCanvas->sortingOrder) << canvas->GetNode().Path();
  }
  EXPECT_GT(topHints, 0);
}

}  // namespace
}  // namespace sky::test
