// The lucky wheel in the real menu, pressed through the widgets at the screen shapes the game meets: its title
// and close button are not under the top bar, the prize won keeps to its slot of the stack, a paid spin and the
// claim credit exactly the prize won, and the close button leads back to the main screen.
#include <gtest/gtest.h>

#include "MenuGame.h"
#include "panels/SpinWheel.h"
#include "platform/ui/UiRect.h"

namespace sky::menutest {
namespace {

struct Screen {
  const char* name;
  int width, height;
};

class LuckyWheelScreen : public ::testing::TestWithParam<Screen> {};

// The rect of `inner` lies within the rect of `outer`, on screen.
bool Inside(MenuGame& g, const std::string& inner, const std::string& outer) {
  const auto in = g.sim->Get<UiRect>(inner)->ScreenCorners();
  const auto out = g.sim->Get<UiRect>(outer)->ScreenCorners();
  const Vec2 lo = glm::min(out[0], out[2]), hi = glm::max(out[0], out[2]);
  for (const Vec2& c : in)
    if (c.x < lo.x - 0.5f || c.y < lo.y - 0.5f || c.x > hi.x + 0.5f || c.y > hi.y + 0.5f) return false;
  return true;
}

// The node a finger meets at the centre of `path` belongs to `owner` (or is it).
bool OnTopAt(MenuGame& g, const std::string& path, const Node& owner) {
  const Vec2 centre = g.sim->Get<UiRect>(path)->ScreenCenter();
  const Node* hit = g.sim->engine().System<UiSystem>().NodeAt(centre);
  return hit && (hit == &owner || hit->IsChildOf(owner));
}

TEST_P(LuckyWheelScreen, SpinClaimAndCloseThroughItsOwnButtons) {
  const Screen& screen = GetParam();
  DataFolder folder;
  MenuGame g(folder.path, screen.width, screen.height);
  g.Tap("Menu/Main/LuckyWheelButton");
  g.Settle();
  Node* wheelPanel = g.sim->Find("Menu/LuckyWheel");
  ASSERT_NE(wheelPanel, nullptr);
  ASSERT_EQ(g.nav().Top(), wheelPanel->Get<BasePanel>());
  for (const char* part : {"Menu/LuckyWheel/Title", "Menu/LuckyWheel/Back"})
    EXPECT_TRUE(OnTopAt(g, part, *wheelPanel)) << part << " is under another widget";

  // a paid spin: one spin spent, the wheel stops within its 10 s, the prize waits in the stack
  const int spins = g.handler().GetData("spins");
  ASSERT_GE(spins, 1);
  const int cash = g.handler().GetData("cash"), gold = g.handler().GetData("gold");
  g.Tap("Menu/LuckyWheel/SpinButton");
  EXPECT_EQ(g.handler().GetData("spins"), spins - 1);
  g.sim->GameSeconds(10.5);
  SpinWheel* wheel = g.sim->Get<SpinWheel>("Menu/LuckyWheel/Board/Wheel");
  ASSERT_NE(wheel, nullptr);
  ASSERT_EQ(wheel->prizesToClaim.size(), 1u);
  const Item prize = wheel->prizesToClaim.front();
  for (const char* part : {"Image", "Name", "Amount"})  // the won prize's line keeps to its slot
    EXPECT_TRUE(Inside(g, std::string("Menu/LuckyWheel/Stack/Slot0/") + part, "Menu/LuckyWheel/Stack/Slot0")) << part;
  ASSERT_TRUE(g.Shown("Menu/LuckyWheel/ClaimButton"));
  g.Tap("Menu/LuckyWheel/ClaimButton");
  const int wonCash = prize.itemID == "cash" ? prize.rewardAmount : 0;
  const int wonGold = prize.itemID == "gold" ? prize.rewardAmount : 0;
  EXPECT_EQ(g.handler().GetData("cash"), cash + wonCash) << prize.itemID;
  EXPECT_EQ(g.handler().GetData("gold"), gold + wonGold) << prize.itemID;
  g.sim->GameSeconds(1.1);
  EXPECT_EQ(g.TextAt("Menu/TopBar/Cash/Value"), std::to_string(cash + wonCash));

  // the reward panel's continue, then the wheel's own close button: back on the main screen, no settings
  for (int i = 0; i < 60 * 5 && !g.Shown("PersistenceCanvas/RewardPanel/Continue"); ++i) g.sim->Frames(1);
  ASSERT_TRUE(g.Shown("PersistenceCanvas/RewardPanel/Continue"));
  g.Tap("PersistenceCanvas/RewardPanel/Continue");
  g.Settle();
  g.Tap("Menu/LuckyWheel/Back");
  g.Settle();
  EXPECT_EQ(g.nav().Top(), g.sim->Get<BasePanel>("Menu/Main"));
  EXPECT_EQ(g.nav().panelQueue.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LuckyWheelScreen,
                         ::testing::Values(Screen{"16x9", 1280, 720}, Screen{"20x9", 2400, 1080},
                                           Screen{"4x3", 1024, 768}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sky::menutest
