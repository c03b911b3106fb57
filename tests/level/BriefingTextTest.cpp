// Every level's briefing, written per level, fits the HUD's briefing panel: laid out in the real text widget
// with the game's own font, between the title and the start button.
#include <string>

#include "GameplayFlight.h"
#include "hud/UI_Manager.h"
#include "level/Mission.h"
#include "platform/ui/Text.h"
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

}  // namespace
}  // namespace sky::test
