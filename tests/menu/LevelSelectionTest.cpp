// The level selection on the real menu scene: pages, locks, stars and rewards from the save, the level tap,
// the swiper's threshold, arrows and dots, and pages outside the chapters.
#include <gtest/gtest.h>

#include "MenuGame.h"
#include "menu/SwipeController.h"
#include "platform/base/Log.h"

namespace sky::menutest {
namespace {

const std::string kPages = "Menu/Levels/Window/Pages/";
std::string LevelPath(int chapter, int level) {
  return kPages + "Strip/Chapter" + std::to_string(chapter + 1) + "/Row/Level" + std::to_string(level + 1);
}
LevelData& Saved(MenuGame& g, int c, int l) {
  return *(*(*g.handler().data.chapters)[static_cast<size_t>(c)]->c_levels)[static_cast<size_t>(l)];
}
SwipeController& Swiper(MenuGame& g) { return *g.sim->Get<SwipeController>(kPages); }

void OpenLevels(MenuGame& g) {
  g.Tap("Menu/Main/PlayButton");
  g.Settle();
}

TEST(LevelSelection, ButtonsShowLockRewardAndStarsFromTheSave) {
  DataFolder folder;
  MenuGame g(folder.path);
  Saved(g, 0, 0).stars = 2;
  Saved(g, 0, 1).l_unlocked = true;
  Saved(g, 0, 1).stars = 0;
  OpenLevels(g);
  EXPECT_TRUE(g.handler().comingFromLevels);
  EXPECT_FALSE(g.Shown(LevelPath(0, 0) + "/Lock"));
  EXPECT_TRUE(g.Shown(LevelPath(0, 0) + "/StarSlots/Star0"));
  EXPECT_TRUE(g.Shown(LevelPath(0, 0) + "/StarSlots/Star1"));
  EXPECT_FALSE(g.Shown(LevelPath(0, 0) + "/StarSlots/Star2"));
  EXPECT_FALSE(g.Shown(LevelPath(0, 1) + "/StarSlots/Star0"));
  EXPECT_TRUE(g.Shown(LevelPath(0, 2) + "/Lock"));
  EXPECT_EQ(g.TextAt(LevelPath(0, 0) + "/Reward"), std::to_string(RuntimeResources::Instance()->LevelCash(0, 0)));
  EXPECT_EQ(g.TextAt(LevelPath(1, 4) + "/Reward"), std::to_string(RuntimeResources::Instance()->LevelCash(1, 4)));
  EXPECT_TRUE(g.Shown(kPages + "Strip/Chapter2/Lock"));
  EXPECT_FALSE(g.Shown(kPages + "Strip/Chapter1/Lock"));
  // a locked level takes no tap
  g.sim->Get<Button>(LevelPath(0, 2))->Click();
  g.sim->Frames(1);
  EXPECT_EQ(g.nav().Top(), &g.levels());
}

TEST(LevelSelection, ALevelTapSelectsItsChapterAndLevelAndOpensTheHangar) {
  DataFolder folder;
  MenuGame g(folder.path);
  Saved(g, 0, 7).l_unlocked = true;
  OpenLevels(g);
  // turn to page 3 (selects chapter 2), then back to page 1 by its dot, which keeps the chapter
  g.Tap("Menu/Levels/Window/Next");
  g.Tap("Menu/Levels/Window/Next");
  EXPECT_EQ(g.handler().data.selectedChapterIndex, 2);
  g.Tap("Menu/Levels/Window/Indicator/Dot0");
  g.Settle();
  EXPECT_EQ(Swiper(g).currentPage, 1);
  EXPECT_EQ(g.handler().data.selectedChapterIndex, 2);
  g.Tap(LevelPath(0, 7));
  // the level played is the level tapped
  EXPECT_EQ(g.handler().data.selectedChapterIndex, 0);
  EXPECT_EQ(g.handler().data.selectedLevelIndex, 7);
  EXPECT_EQ(g.nav().Top(), &g.hangar());
  EXPECT_EQ(g.levels().LevelJetType(), JetType::Fighter);
  EXPECT_FALSE(g.levels().active);
  // back closes the hangar and shows the levels again
  g.Settle();
  g.Tap("Menu/Hangar/Back");
  EXPECT_EQ(g.nav().Top(), &g.levels());
  EXPECT_TRUE(g.levels().active);
}

TEST(LevelSelection, ButtonsOfALockedChapterIgnoreTaps) {
  DataFolder folder;
  MenuGame g(folder.path);
  Saved(g, 1, 0).l_unlocked = true;  // the level is open, its chapter is not
  OpenLevels(g);
  g.Tap("Menu/Levels/Window/Next");
  g.Settle();
  LevelButton* b = g.sim->Get<LevelButton>(LevelPath(1, 0));
  EXPECT_FALSE(g.Shown(LevelPath(1, 0) + "/Lock"));  // its own flag still shows
  EXPECT_FALSE(b->Tappable());
  b->OnButtonClick();
  g.sim->Frames(1);
  EXPECT_EQ(g.nav().Top(), &g.levels());
  EXPECT_EQ(g.handler().data.selectedLevelIndex, 0);
}

TEST(LevelSelection, WithoutALevelKnownTheHangarOffersEveryType) {
  DataFolder folder;
  MenuGame g(folder.path);
  // the pages' set-up left the last button's level; with none known the level reads as type All
  EXPECT_TRUE(g.levels().hasLevelInfo);
  g.levels().hasLevelInfo = false;
  EXPECT_EQ(g.levels().LevelJetType(), JetType::All);
  g.handler().comingFromLevels = true;
  g.nav().AddQueue(&g.hangar());
  g.sim->Frames(2);
  EXPECT_EQ(g.hangar().carousel->ShownCards().size(), RuntimeResources::Instance()->jets.size());
}

TEST(LevelSelection, ChangeChapterIgnoresPagesOutsideTheChapters) {
  DataFolder folder;
  MenuGame g(folder.path);
  OpenLevels(g);
  g.levels().ChangeChapter(2);
  EXPECT_EQ(g.handler().data.selectedChapterIndex, 1);
  for (int page : {0, -1, 4, 99}) {
    LogCapture log;
    g.levels().ChangeChapter(page);
    EXPECT_EQ(g.handler().data.selectedChapterIndex, 1) << page;
    EXPECT_EQ(log.Count(LogLevel::Warn), 1) << page;
  }
}

TEST(LevelSelection, ADragTurnsThePageOnlyPastTheThreshold) {
  DataFolder folder;
  MenuGame g(folder.path);
  OpenLevels(g);
  SwipeController& s = Swiper(g);
  EXPECT_EQ(s.dragThreshold, 1280 / 15);  // 85 pixels
  const struct {
    float dx;
    int page;
  } rows[] = {
      {-85, 1},   // exactly the threshold: springs back
      {-86, 2},   // one pixel more: next page
      {85, 2},
      {86, 1},    // right: back a page
      {86, 1},    // already on the first page
  };
  for (const auto& r : rows) {
    s.EndDrag(500, 500 + r.dx);
    EXPECT_EQ(s.currentPage, r.page) << r.dx;
  }
  // a real drag across the page strip with the mouse
  InputState& in = g.sim->engine().System<InputSystem>().State();
  const glm::vec2 at = s.GetNode().Get<UiRect>()->ScreenCenter();
  in.MouseButtonDown(MouseButton::Left, at);
  g.sim->Frames(1);
  in.MouseMoved(at - glm::vec2(100, 0));
  g.sim->Frames(1);
  in.MouseMoved(at - glm::vec2(200, 0));
  g.sim->Frames(1);
  in.MouseButtonUp(MouseButton::Left, at - glm::vec2(200, 0));
  g.sim->Frames(1);
  EXPECT_EQ(s.currentPage, 2);
  EXPECT_EQ(g.handler().data.selectedChapterIndex, 1);
  g.Settle();
  EXPECT_NEAR(g.sim->Find(kPages + "Strip")->GetTransform().LocalPosition().x, s.pageStep.x, 1.0f);
}

TEST(LevelSelection, ArrowsAtTheEndsKeepThePageAndStillSetTheChapterUp) {
  DataFolder folder;
  MenuGame g(folder.path);
  OpenLevels(g);
  int changes = 0;
  EventToken t = SwipeController::OnPageChanged.Subscribe([&](int) { ++changes; });
  g.Tap("Menu/Levels/Window/Previous");
  EXPECT_EQ(Swiper(g).currentPage, 1);
  EXPECT_EQ(changes, 1);
  SoundManager& sounds = *SoundManager::instance.Get();
  const int before = sounds.Find("hwr")->plays;
  g.Tap("Menu/Levels/Window/Next");  // a real turn plays the swish twice: the move and the chapter
  EXPECT_EQ(sounds.Find("hwr")->plays, before + 2);
  EXPECT_EQ(Swiper(g).currentPage, 2);
}

}  // namespace
}  // namespace sky::menutest
