// Keyboard and gamepad on the level's screens in front of the flight: arrows move a visible frame between the
// screen's buttons, Return / pad A presses the focused one, a pointer hides the frame, and with no frame shown
// Return answers the screen as it always did.
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "ads/AdsPluginScript.h"
#include "platform/services/DeviceFacts.h"
#include "hud/HudFocus.h"
#include "level/GameManager.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace sky::test {
namespace {

constexpr float kWidth = 1280, kHeight = 720;

struct Player {
  Game g;
  explicit Player(const char* what) : g(FreshFolder(what)) {
    Engine& e = g.sim.engine();
    e.System<UiSystem>().SetScreenSize({kWidth, kHeight});
    in().SetScreenSize({kWidth, kHeight});
    e.System<DeviceFacts>().SetScreenSize(static_cast<int>(kWidth), static_cast<int>(kHeight));
  }
  InputState& in() { return g.sim.engine().System<InputSystem>().State(); }
  void Press(Key k) {
    in().KeyDown(k);
    g.sim.Frames(1);
    in().KeyUp(k);
    g.sim.Frames(1);
  }
  void Pad(PadButton b) {
    in().PadButtonDown(0, b);
    g.sim.Frames(1);
    in().PadButtonUp(0, b);
    g.sim.Frames(1);
  }
  void Tap(const char* path) {
    Node* n = g.sim.Find(path);
    ASSERT_TRUE(n && n->ActiveInHierarchy()) << path;
    ASSERT_TRUE(g.sim.engine().System<UiSystem>().Tap(*n)) << path << " is covered";
    g.sim.Frames(1);
  }
  void Click(Vec2 at) {
    in().MouseButtonDown(MouseButton::Left, at);
    g.sim.Frames(1);
    in().MouseButtonUp(MouseButton::Left, at);
    g.sim.Frames(1);
  }
  HudFocus& focus() { return *g.sim.Get<HudFocus>("HUD"); }
  std::string Focused() {
    Selectable* s = focus().Focused();
    return s ? s->GetNode().Path() : "";
  }
  bool FrameOn(const char* path) {
    if (!g.Live("HUD/Focus")) return false;
    const Vec2 frame = g.sim.Get<UiRect>("HUD/Focus")->ScreenCenter();
    const Vec2 widget = g.sim.Get<UiRect>(path)->ScreenCenter();
    return std::abs(frame.x - widget.x) < 1.0f && std::abs(frame.y - widget.y) < 1.0f;
  }
  // From the menu's real buttons to the first level's briefing.
  void PlayFromTheMenu() {
    g.BootToMenu();
    Tap("Menu/Main/PlayButton");
    g.sim.GameSeconds(1);
    Tap("Menu/Levels/Window/Pages/Strip/Chapter1/Row/Level1");
    g.sim.GameSeconds(1);
    Tap("Menu/Hangar/Actions/PlayButton");
    g.sim.GameSeconds(0.6);
    g.UntilLoaded();
    g.sim.Frames(3);
    ASSERT_TRUE(g.Live("HUD/Briefing"));
  }
  void Fail() {
    GameManager::instance->LevelFailedSequence();
    for (int i = 0; i < 60 * 60 && !g.Live("HUD/GameOver/Failed"); ++i) g.sim.Frames(1);
    ASSERT_TRUE(g.Live("HUD/GameOver/Failed"));
    g.sim.Frames(1);
  }
  void Complete() {
    GameManager::instance->LevelCompleteSequence();
    for (int i = 0; i < 60 * 60 && !g.Live("HUD/GameOver/Completed"); ++i) g.sim.Frames(1);
    ASSERT_TRUE(g.Live("HUD/GameOver/Completed"));
    g.sim.Frames(1);
  }
  bool BackAtTheMenu() {
    g.sim.GameSeconds(0.6);
    g.UntilLoaded();
    g.sim.Frames(1);
    return g.sim.engine().FindScene("MainMenue") && !g.sim.engine().FindScene("Envoirnment_b");
  }
};

TEST(HudFocus, PauseArrowsToHomeAndEnterGoesBackToTheMenu) {
  Player p("hudfocus");
  p.PlayFromTheMenu();
  p.Press(Key::Return);  // go: no frame was shown, so Return confirms as before
  ASSERT_TRUE(p.g.Live("HUD/GamePlay"));
  // While flying the arrows fly: no frame.
  p.Press(Key::Down);
  EXPECT_FALSE(p.g.Live("HUD/Focus"));

  p.Press(Key::P);
  ASSERT_TRUE(p.g.Live("HUD/Pause"));
  EXPECT_FALSE(p.g.Live("HUD/Focus"));  // the frame waits for the first arrow
  p.Press(Key::Down);
  EXPECT_TRUE(p.FrameOn("HUD/Pause/Panel/Resume"));  // it starts where Return would go
  p.Press(Key::Down);
  EXPECT_EQ(p.Focused(), "HUD/Pause/Panel/Settings");
  p.Press(Key::Down);
  EXPECT_EQ(p.Focused(), "HUD/Pause/Panel/Restart");
  p.Press(Key::Right);
  EXPECT_EQ(p.Focused(), "HUD/Pause/Panel/Home");
  EXPECT_TRUE(p.FrameOn("HUD/Pause/Panel/Home"));
  p.Press(Key::Return);
  EXPECT_FLOAT_EQ(p.g.sim.time().TimeScale(), 1);
  EXPECT_TRUE(p.BackAtTheMenu());
}

TEST(HudFocus, FailureScreenPadToHomeGoesBackToTheMenu) {
  Player p("hudfocus");
  p.g.BootToMenu();
  p.g.PlayFirstLevel();
  p.Fail();
  p.in().PadAdded(0);
  p.Pad(PadButton::DpadRight);
  EXPECT_TRUE(p.FrameOn("HUD/GameOver/Failed/Panel/Restart"));
  p.Pad(PadButton::DpadRight);
  EXPECT_EQ(p.Focused(), "HUD/GameOver/Failed/Panel/Home");
  p.Pad(PadButton::A);
  EXPECT_TRUE(p.BackAtTheMenu());
}

// Return with a frame shown presses the focused button and nothing else, however the screen's own Return
// answer differs.
TEST(HudFocus, ReturnPressesTheFocusedButtonOnlyOnce) {
  Player p("hudfocus");
  p.g.BootToMenu();
  p.g.PlayFirstLevel();
  p.Complete();
  p.Press(Key::Right);
  ASSERT_EQ(p.Focused(), "HUD/GameOver/Completed/Panel/Continue");
  p.Press(Key::Left);
  ASSERT_EQ(p.Focused(), "HUD/GameOver/Completed/Panel/DoubleCash");
  AdsPluginScript::instance->rewardType = RewardType::normal;
  p.Press(Key::Return);
  p.g.sim.GameSeconds(0.6);
  EXPECT_EQ(AdsPluginScript::instance->rewardType, RewardType::cashX2);  // the double-cash video was asked for
  // Continue was not pressed as well: no menu load, the same HUD still on its completion panel.
  EXPECT_FALSE(p.g.scenes().IsLoading());
  ASSERT_NE(UI_Manager::instance.Get(), nullptr);
  EXPECT_FALSE(p.g.hud().Leaving());
  EXPECT_TRUE(p.g.Live("HUD/GameOver/Completed"));
}

TEST(HudFocus, WithTheFrameHiddenReturnDoesWhatItAlwaysDid) {
  Player p("hudfocus");
  p.g.BootToMenu();
  p.g.PlayFirstLevel();
  p.Fail();
  p.Press(Key::Right);
  p.Press(Key::Right);
  ASSERT_EQ(p.Focused(), "HUD/GameOver/Failed/Panel/Home");
  ASSERT_TRUE(p.g.Live("HUD/Focus"));
  p.Click({kWidth * 0.5f, 20.0f});  // the pointer player's click on the dim: the frame goes
  EXPECT_FALSE(p.g.Live("HUD/Focus"));
  p.Press(Key::Return);  // the failure's restart, not the focused home
  p.g.sim.GameSeconds(0.6);
  p.g.UntilLoaded();
  p.g.sim.Frames(3);
  EXPECT_NE(p.g.sim.engine().FindScene("Envoirnment_b"), nullptr);
  EXPECT_TRUE(p.g.Live("HUD/Briefing"));  // the level again, from its briefing
  EXPECT_FALSE(p.g.Live("HUD/Focus"));    // a fresh HUD with no frame
}

TEST(HudFocus, ThePauseScreensSettingsButtonOpensThePanelAndTheFrameGivesWay) {
  Player p("hudfocus");
  p.g.BootToMenu();
  p.g.PlayFirstLevel();
  p.Press(Key::P);
  p.Press(Key::Down);
  p.Press(Key::Down);
  ASSERT_EQ(p.Focused(), "HUD/Pause/Panel/Settings");
  p.Press(Key::Return);
  p.g.sim.Frames(2);
  ASSERT_TRUE(p.g.settings().PanelOpen());
  EXPECT_FALSE(p.g.Live("HUD/Focus"));
  p.Press(Key::Down);
  EXPECT_FALSE(p.g.Live("HUD/Focus"));  // the arrows are not the pause screen's while the panel is up
  EXPECT_TRUE(p.g.Live("HUD/Pause"));
}

}  // namespace
}  // namespace sky::test
