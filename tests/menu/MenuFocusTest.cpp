// Keyboard and gamepad in the menu: the focus frame moves between the widgets of the top panel, Enter / A
// presses, Escape / B goes back, left / right turn the hangar's carousel, the lucky wheel keeps the keys on its
// own buttons and a reward panel over the menu answers Enter and Escape itself.
#include <gtest/gtest.h>

#include <set>

#include "MenuGame.h"
#include "menu/MenuFocus.h"
#include "platform/ui/Selectable.h"

namespace sky::menutest {
namespace {

struct Keys {
  MenuGame& g;
  InputState& in() { return g.sim->engine().System<InputSystem>().State(); }
  void Press(Key k) {
    in().KeyDown(k);
    g.sim->Frames(1);
    in().KeyUp(k);
    g.sim->Frames(1);
  }
  void Pad(PadButton b) {
    in().PadButtonDown(0, b);
    g.sim->Frames(1);
    in().PadButtonUp(0, b);
    g.sim->Frames(1);
  }
  std::string Focused() {
    Selectable* s = g.sim->Get<MenuFocus>("Menu")->Focused();
    return s ? s->GetNode().Name() : "";
  }
};

TEST(MenuFocus, ArrowsMoveAVisibleFocusEnterPressesEscapeGoesBack) {
  DataFolder folder;
  MenuGame g(folder.path);
  Keys k{g};
  EXPECT_FALSE(g.Shown("Menu/Focus"));
  k.Press(Key::Down);
  ASSERT_FALSE(k.Focused().empty());
  EXPECT_TRUE(g.Shown("Menu/Focus"));  // the frame appears with the first key
  // from the hangar button, right leads to the play button
  g.sim->Get<MenuFocus>("Menu")->Focus(g.sim->Get<Selectable>("Menu/Main/HangarButton"));
  k.Press(Key::Right);
  ASSERT_EQ(k.Focused(), "PlayButton");
  // the frame sits on the focused button
  const Vec2 frame = g.sim->Get<UiRect>("Menu/Focus")->ScreenCenter();
  const Vec2 play = g.sim->Get<UiRect>("Menu/Main/PlayButton")->ScreenCenter();
  EXPECT_NEAR(frame.x, play.x, 1.0f);
  EXPECT_NEAR(frame.y, play.y, 1.0f);
  k.Press(Key::Left);
  EXPECT_EQ(k.Focused(), "HangarButton");
  k.Press(Key::Right);
  EXPECT_EQ(k.Focused(), "PlayButton");
  // Enter presses it: the level selection opens, and the focus stays within it
  k.Press(Key::Return);
  g.Settle();
  EXPECT_EQ(g.nav().Top(), &g.levels());
  k.Press(Key::Right);
  Selectable* s = g.sim->Get<MenuFocus>("Menu")->Focused();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->GetNode().IsChildOf(g.levels().GetNode()) || s->GetNode().IsChildOf(*g.sim->Find("Menu/TopBar")));
  // Escape: back to the main screen; Escape again asks before leaving; Escape once more keeps playing
  k.Press(Key::Escape);
  EXPECT_EQ(g.nav().Top(), g.sim->Get<BasePanel>("Menu/Main"));
  k.Press(Key::Escape);
  EXPECT_TRUE(g.Shown("Menu/Exit"));
  k.Press(Key::Down);
  s = g.sim->Get<MenuFocus>("Menu")->Focused();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->GetNode().IsChildOf(*g.sim->Find("Menu/Exit")));  // a prompt keeps the focus to itself
  k.Press(Key::Escape);
  EXPECT_FALSE(g.Shown("Menu/Exit"));
  EXPECT_FALSE(g.sim->engine().QuitRequested());
}

TEST(MenuFocus, TheGamepadDrivesTheMenuAndTurnsTheCarousel) {
  DataFolder folder;
  MenuGame g(folder.path);
  Keys k{g};
  k.in().PadAdded(0);
  g.Tap("Menu/Main/HangarButton");
  g.Settle();
  // in the hangar left and right turn the carousel; the d-pad does it too
  k.Press(Key::Right);
  g.sim->GameSeconds(1.5);
  EXPECT_EQ(g.hangar().currentSelected, 1);
  k.Pad(PadButton::DpadRight);
  g.sim->GameSeconds(1.5);
  EXPECT_EQ(g.hangar().currentSelected, 2);
  k.Pad(PadButton::DpadLeft);
  g.sim->GameSeconds(1.5);
  EXPECT_EQ(g.hangar().currentSelected, 1);
  // up and down move the focus over the hangar's buttons; A presses; B goes back
  k.Pad(PadButton::DpadDown);
  ASSERT_FALSE(k.Focused().empty());
  k.Pad(PadButton::B);
  EXPECT_EQ(g.nav().Top(), g.sim->Get<BasePanel>("Menu/Main"));
  k.Pad(PadButton::DpadDown);
  const std::string focused = k.Focused();
  ASSERT_FALSE(focused.empty());
  k.Pad(PadButton::B);
  EXPECT_TRUE(g.Shown("Menu/Exit"));
  g.sim->Get<MenuFocus>("Menu")->Focus(g.sim->Get<Selectable>("Menu/Exit/Window/No"));
  k.Pad(PadButton::DpadRight);
  ASSERT_EQ(k.Focused(), "Yes");
  k.Pad(PadButton::A);
  EXPECT_TRUE(g.sim->engine().QuitRequested());
}

TEST(MenuFocus, TheLuckyWheelKeepsTheKeysOnItsOwnButtons) {
  DataFolder folder;
  MenuGame g(folder.path);
  Keys k{g};
  g.Tap("Menu/Main/LuckyWheelButton");
  g.Settle();
  // the wheel is drawn over the top bar: the arrows visit the wheel's buttons, never the covered bar's
  const Node& wheel = *g.sim->Find("Menu/LuckyWheel");
  std::set<std::string> visited;
  for (Key key : {Key::Down, Key::Right, Key::Up, Key::Up, Key::Left, Key::Right, Key::Down}) {
    k.Press(key);
    Selectable* s = g.sim->Get<MenuFocus>("Menu")->Focused();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->GetNode().IsChildOf(wheel)) << s->GetNode().Path();
    visited.insert(s->GetNode().Name());
  }
  EXPECT_TRUE(visited.count("Back")) << "the close button is out of the keys' reach";
  g.sim->Get<MenuFocus>("Menu")->Focus(g.sim->Get<Selectable>("Menu/LuckyWheel/Back"));
  k.Press(Key::Return);
  g.Settle();
  EXPECT_EQ(g.nav().Top(), g.sim->Get<BasePanel>("Menu/Main"));
}

TEST(MenuFocus, ARewardPanelAnswersEnterAndTheMenuBeneathTakesNoKeys) {
  DataFolder folder;
  MenuGame g(folder.path);
  Keys k{g};
  const int cash = g.handler().GetData("cash");
  g.Tap("Menu/Main/Rewards/FreeCash");
  for (int i = 0; i < 60 * 20 && !g.Shown("PersistenceCanvas/RewardPanel/Continue"); ++i) g.sim->Frames(1);
  ASSERT_TRUE(g.Shown("PersistenceCanvas/RewardPanel/Continue"));
  const int credited = g.handler().GetData("cash");
  EXPECT_GT(credited, cash);
  // arrows and Escape do not reach the main screen under the panel (no focus there, no exit prompt)
  k.Press(Key::Down);
  EXPECT_EQ(g.sim->Get<MenuFocus>("Menu")->Focused(), nullptr);
  // Enter continues: the panel goes, nothing under it was pressed (no second video, nothing more credited)
  k.Press(Key::Return);
  g.Settle();
  EXPECT_FALSE(g.Shown("PersistenceCanvas/RewardPanel/Continue"));
  EXPECT_FALSE(g.adLayer().Presenting());
  EXPECT_FALSE(g.Shown("Menu/Exit"));
  g.sim->GameSeconds(8);
  EXPECT_EQ(g.handler().GetData("cash"), credited);
  // the same with Escape / B on the next reward
  g.Tap("Menu/Main/Rewards/FreeGold");
  for (int i = 0; i < 60 * 20 && !g.Shown("PersistenceCanvas/RewardPanel/Continue"); ++i) g.sim->Frames(1);
  ASSERT_TRUE(g.Shown("PersistenceCanvas/RewardPanel/Continue"));
  k.Pad(PadButton::B);
  g.Settle();
  EXPECT_FALSE(g.Shown("PersistenceCanvas/RewardPanel/Continue"));
  EXPECT_FALSE(g.Shown("Menu/Exit"));
  EXPECT_EQ(g.nav().Top(), g.sim->Get<BasePanel>("Menu/Main"));
}

}  // namespace
}  // namespace sky::menutest
