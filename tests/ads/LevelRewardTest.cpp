// The completion screen's double cash through the real level, HUD and facade: doubled once per completion,
// shown on the screen and credited by continue; a second video or one after continue doubles nothing.
#include <gtest/gtest.h>

#include "AdsGame.h"
#include "core/RuntimeResources.h"
#include "hud/UI_Manager.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace sky::test {
namespace {

// Plays the saved level (chapter 0, level 0) to its completion screen.
void CompleteTheLandingLevel(AdsGame& g) {
  g.Click("Menu/Hangar/Actions/PlayButton");
  g.sim.GameSeconds(0.5);
  g.UntilLoaded();
  g.sim.Frames(3);
  g.Click("HUD/Briefing/Panel/Go");
  GameManager& gm = *GameManager::instance.Get();
  for (int i = 0; i < 60 * 60 && !gm.PlayerEngine()->isGrounded; ++i) g.sim.Frames(1);
  gm.wantedSpot = true;
  g.sim.Frames(1);
  ASSERT_EQ(gm.GetOutcome(), GameManager::Outcome::Completed);
}

TEST(LevelReward, DoubleCashDoublesOnceAndContinueCreditsIt) {
  AdsGame g;
  CompleteTheLandingLevel(g);
  const int levelCash = RuntimeResources::Instance()->LevelCash(0, 0);
  Text& shown = *g.sim.Get<Text>("HUD/GameOver/Completed/Panel/Cash/Text");
  EXPECT_EQ(shown.text, std::to_string(levelCash));
  g.Click("HUD/GameOver/Completed/Panel/DoubleCash");
  ASSERT_TRUE(g.ads().Presenting());
  g.WatchToTheEnd();
  EXPECT_EQ(GameManager::instance->lvlRewardCash, 2 * levelCash);
  EXPECT_EQ(shown.text, std::to_string(2 * levelCash));

  // no second video is offered for the same completion (it would pay nothing more)
  g.sim.GameSeconds(1);
  EXPECT_FALSE(g.sim.Find("HUD/GameOver/Completed/Panel/DoubleCash")->ActiveInHierarchy());
  EXPECT_TRUE(g.sim.Find("HUD/GameOver/Completed/Panel/Continue")->ActiveInHierarchy());
  // a second double-cash video all the same (asked for by the level) pays nothing more
  GameManager::instance->ShowRewardedCashX2();
  ASSERT_TRUE(g.ads().Presenting());
  g.WatchToTheEnd();
  EXPECT_EQ(GameManager::instance->lvlRewardCash, 2 * levelCash);

  const int cash = g.Cash();
  g.Click("HUD/GameOver/Completed/Panel/Continue");
  g.sim.GameSeconds(0.6);
  EXPECT_EQ(g.Cash() - cash, 2 * levelCash);
}

TEST(LevelReward, AVideoEndingAfterContinueDoublesNothing) {
  AdsGame g;
  CompleteTheLandingLevel(g);
  const int levelCash = RuntimeResources::Instance()->LevelCash(0, 0);
  g.Click("HUD/GameOver/Completed/Panel/DoubleCash");
  ASSERT_TRUE(g.ads().Presenting());
  const int cash = g.Cash();
  g.Click("HUD/GameOver/Completed/Panel/Continue");  // pressed while the video plays (a desktop could)
  g.WatchToTheEnd();
  g.UntilLoaded();
  g.sim.GameSeconds(1);
  EXPECT_EQ(g.Cash() - cash, levelCash);
}

}  // namespace
}  // namespace sky::test
