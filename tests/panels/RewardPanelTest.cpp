// The reward panels on their content templates, in game time: cards dealt 1.3 s after opening and 0.3 s
// apart with continue 0.8 s after the last; unlock panels one by one before the cards, each fading out the
// panel that made it; more items than cards; an empty reward; continue closing the panel.
#include "panels/RewardPanel.h"

#include <gtest/gtest.h>

#include "RewardSim.h"
#include "platform/base/Log.h"
#include "platform/ui/Button.h"
#include "panels/ImageSlider.h"
#include "platform/ui/OpacityGroup.h"

namespace sky::test {
namespace {

Rewards RewardOf(std::vector<Item> items) {
  Rewards r;
  r.rewardId = "Test";
  r.rewardItems = std::move(items);
  return r;
}

int CardsShown(const RewardPanel& p) {
  int n = 0;
  for (const Ref<Node>& c : p.rewards) n += c.Get() && c.Get()->ActiveSelf();
  return n;
}

bool ContinueShown(const RewardPanel& p) { return p.continueBtnb.Get()->ActiveSelf(); }

TEST(RewardPanel, ConsumablesAreDealtOnTheirTimelineThenContinueShows) {
  RewardSim s;
  RewardPanel* p = PersistenceCanvas::ShowReward(RewardOf({Currency("cash", 1500), Currency("gold", 20, "gold"),
                                                           Currency("spins", 1, "spin")}));
  ASSERT_NE(p, nullptr);
  // (time since opening, cards shown, continue shown)
  const struct {
    double at;
    int cards;
    bool continues;
  } timeline[] = {{1.28, 0, false}, {1.32, 1, false}, {1.58, 1, false}, {1.62, 2, false},
                  {1.92, 3, false}, {2.68, 3, false}, {2.72, 3, true}};
  const double opened = s.sim.time().GameTime();
  for (const auto& t : timeline) {
    while (s.sim.time().GameTime() < opened + t.at) s.sim.Frames(1);
    EXPECT_EQ(CardsShown(*p), t.cards) << t.at;
    EXPECT_EQ(ContinueShown(*p), t.continues) << t.at;
  }
  EXPECT_EQ(RewardSim::CardTexts(*p, 0), (std::pair<std::string, std::string>{"+1500", "+cash"}));
  EXPECT_EQ(p->rewardImgs[1].Get()->sprite.name, "gold");
  s.sim.Get<Button>("PersistenceCanvas/RewardPanel/Continue")->onClick.Invoke();
  s.sim.Frames(1);
  EXPECT_TRUE(s.Panels().empty());
}

TEST(RewardPanel, UnlocksComeOneByOneBeforeTheCardsAndFadeTheirPanel) {
  RewardSim s;
  RewardPanel* p = PersistenceCanvas::ShowReward(
      RewardOf({Helicopter("Heli02"), Currency("cash", 500), Helicopter("Heli03")}));
  OpacityGroup& fade = *p->GetNode().Get<OpacityGroup>();
  s.sim.GameSeconds(1.35);
  ASSERT_EQ(s.Unlocks().size(), 1u);
  UnlockRewardPanel* first = s.Unlocks()[0];
  EXPECT_EQ(first->rewardName.Get()->text, "Hornet");
  EXPECT_EQ(first->rewardPanel.Get(), p);
  s.sim.GameSeconds(0.35);
  EXPECT_FLOAT_EQ(fade.alpha, 0.0f);  // the panel that made it fades out behind it
  EXPECT_FALSE(first->button.Get()->ActiveSelf());
  s.sim.GameSeconds(1.7);
  ASSERT_TRUE(first->button.Get()->ActiveSelf());  // its button 2 s after it came up
  first->button.Get()->Get<Button>()->onClick.Invoke();
  s.sim.Frames(1);
  ASSERT_EQ(s.Unlocks().size(), 1u);
  EXPECT_EQ(s.Unlocks()[0]->rewardName.Get()->text, "Skybus");
  EXPECT_EQ(CardsShown(*p), 0);
  s.sim.GameSeconds(2.05);
  s.Unlocks()[0]->button.Get()->Get<Button>()->onClick.Invoke();
  s.sim.Frames(2);
  EXPECT_TRUE(s.Unlocks().empty());
  EXPECT_EQ(CardsShown(*p), 1);  // the cards start once the last unlock panel is gone
  s.sim.GameSeconds(0.35);
  EXPECT_FLOAT_EQ(fade.alpha, 1.0f);
  s.sim.GameSeconds(1.5);
  EXPECT_EQ(CardsShown(*p), 3);
  EXPECT_EQ(RewardSim::CardTexts(*p, 0), (std::pair<std::string, std::string>{"Unlocked", "Hornet"}));
  EXPECT_TRUE(ContinueShown(*p));
}

TEST(RewardPanel, MoreItemsThanCardsDealWhatFitsAndStillContinue) {
  RewardSim s;
  std::vector<Item> items;
  for (int i = 0; i < 8; ++i) items.push_back(Currency("cash", 100 * (i + 1)));
  LogCapture log;
  RewardPanel* p = PersistenceCanvas::ShowReward(RewardOf(items));
  s.sim.GameSeconds(5);
  EXPECT_EQ(p->Dealt(), 6);
  EXPECT_EQ(CardsShown(*p), 6);
  EXPECT_TRUE(ContinueShown(*p));
  EXPECT_TRUE(log.Contains(LogLevel::Warn, "has 8 items but 6 cards; 2 not shown"));
}

TEST(RewardPanel, AnEmptyRewardShowsContinueAfterOnePointEightSecondsAndNoRewardShowsNothing) {
  RewardSim s;
  RewardPanel* p = PersistenceCanvas::ShowReward(RewardOf({}));
  s.sim.GameSeconds(1.78);
  EXPECT_FALSE(ContinueShown(*p));
  s.sim.GameSeconds(0.04);
  EXPECT_TRUE(ContinueShown(*p));
  EXPECT_EQ(PersistenceCanvas::ShowReward(nullptr), nullptr);
  EXPECT_EQ(s.Panels().size(), 1u);
}

TEST(RewardPanel, TwoRewardsInQuickSuccessionStackTwoPanels) {
  RewardSim s;
  PersistenceCanvas::ShowReward(RewardOf({Currency("cash", 1500)}));
  s.sim.GameSeconds(0.5);
  PersistenceCanvas::ShowReward(RewardOf({Currency("gold", 20, "gold")}));
  s.sim.GameSeconds(3);
  ASSERT_EQ(s.Panels().size(), 2u);
  for (RewardPanel* p : s.Panels()) EXPECT_TRUE(ContinueShown(*p));
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

TEST(ImageSlider, PicturesFadeInGrowAndFadeOutOnTheirIntervalAndOneIsEnough) {
  RewardSim s;
  s.sim.LoadJson(R"({"nodes": [{"name": "Show", "components": [{"type": "UiRect"},
      {"type": "ImageSlider", "imageTransforms": [{"ref": 2}]}], "children": [
      {"id": 2, "name": "Picture", "components": [{"type": "UiRect"}, {"type": "Image", "color": [0.2, 0.4, 0.6, 0]}]}]}]})",
                 "Show");
  Image& picture = *s.sim.Get<Image>("Show/Picture");
  const double start = s.sim.time().GameTime();
  auto at = [&](double t) {
    while (s.sim.time().GameTime() < start + t) s.sim.Frames(1);
  };
  at(0.55);
  EXPECT_NEAR(picture.color.a, 0.5f, 0.05f);  // fading in over 1 s
  at(1.9);
  EXPECT_FLOAT_EQ(picture.color.a, 1.0f);
  EXPECT_NEAR(picture.GetTransform().LocalScale().x, 1.225f, 0.02f);  // growing by half over 2 s
  EXPECT_FLOAT_EQ(picture.GetTransform().LocalScale().z, 1.0f);
  EXPECT_FLOAT_EQ(picture.color.b, 0.6f);  // only the alpha changes
  // at 2 s the picture's next transition starts over the running one: it fades in again while still growing
  at(2.1);
  EXPECT_LT(picture.color.a, 0.2f);
  EXPECT_GT(picture.GetTransform().LocalScale().x, 1.25f);

  LogCapture log;
  s.sim.LoadJson(R"({"nodes": [{"name": "Empty", "components": [{"type": "ImageSlider"}]}]})", "Empty");
  s.sim.Frames(2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no rectangles were provided for the slideshow"));
}

}  // namespace
}  // namespace sky::test
