// The settings panel over the pause screen of the real gameplay scene, driven through its buttons, sliders
// and toggles and through key presses, as a player would.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/input/Bindings.h"
#include "panels/BasePanel.h"
#include "platform/base/Log.h"
#include "platform/ui/OpacityGroup.h"
#include "settings/SettingsPanel.h"
#include "support/TextFit.h"

namespace sky::test {
namespace {

constexpr const char* kPanel = "SettingsCanvas";

struct PanelGame : Game {
  PanelGame() : Game(FreshFolder("panel")) {
    BootToMenu();
    PlayFirstLevel();
  }
  InputState& input() { return sim.engine().System<InputSystem>().State(); }
  void Tap(Key key) {
    input().KeyDown(key);
    sim.Frames(1);
    input().KeyUp(key);
    sim.Frames(1);
  }
  void Click(const std::string& path) {
    Button* b = sim.Get<Button>(path);
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->GetNode().ActiveInHierarchy()) << path << " is not on screen";
    ASSERT_TRUE(b->IsInteractable()) << path << " does not take input";
    b->Click();
    sim.Frames(1);
  }
  SettingsPanel* panel() { return sim.Get<SettingsPanel>(kPanel); }
  // Opens the panel the way a player does: pause, then the pause screen's settings button.
  void OpenFromPause() {
    Tap(Key::P);
    ASSERT_TRUE(Live("HUD/Pause"));
    Click("HUD/Pause/Panel/Settings");
    sim.Frames(1);
    ASSERT_NE(panel(), nullptr);
    ASSERT_TRUE(panel()->active);
  }
  std::string Cell(const char* action, const char* column) {
    return sim.Get<Text>(std::string(kPanel) + "/Frame/ControlsPage/Rows/" + action + "/" + column + "/Label")->text;
  }
  void ClickCell(const char* action, const char* column) {
    Click(std::string(kPanel) + "/Frame/ControlsPage/Rows/" + action + "/" + column);
  }
};

TEST(SettingsPanel, OpensOverThePauseScreenAndItsWidgetsApplyAtOnce) {
  PanelGame g;
  g.OpenFromPause();
  EXPECT_FLOAT_EQ(g.sim.time().TimeScale(), 0);  // the game stays paused behind it
  EXPECT_FLOAT_EQ(g.sim.Get<OpacityGroup>(kPanel)->alpha, 1);
  EXPECT_TRUE(g.Live("SettingsCanvas/Frame/GamePage"));
  EXPECT_FALSE(g.Live("SettingsCanvas/Frame/ControlsPage"));
  EXPECT_EQ(g.sim.Get<Text>("SettingsCanvas/Frame/GamePage/Quality/Level")->text, "Automatic (Medium)");
  EXPECT_EQ(g.sim.Get<Text>("SettingsCanvas/Frame/GamePage/Music/Value")->text, "100%");

  g.sim.Get<Slider>("SettingsCanvas/Frame/GamePage/Music/Slider")->SetValue(0.4f);
  EXPECT_FLOAT_EQ(g.sim.engine().System<AudioSystem>().GroupVolume(true), 0.4f);
  EXPECT_FLOAT_EQ(g.sim.engine().GetPrefs().GetFloat("settings.musicVolume"), 0.4f);
  EXPECT_EQ(g.sim.Get<Text>("SettingsCanvas/Frame/GamePage/Music/Value")->text, "40%");
  EXPECT_FLOAT_EQ(g.sim.engine().System<AudioSystem>().GroupVolume(false), 1);
  g.Click("SettingsCanvas/Frame/GamePage/Music/Less");  // a twentieth of the range per press
  EXPECT_NEAR(g.sim.engine().System<AudioSystem>().GroupVolume(true), 0.35f, 1e-5);
  g.Click("SettingsCanvas/Frame/GamePage/Camera/More");
  EXPECT_NEAR(g.settings().Settings().cameraSensitivity, 1.1375f, 1e-5);
  for (int i = 0; i < 30; ++i) g.Click("SettingsCanvas/Frame/GamePage/DeadZone/More");
  EXPECT_FLOAT_EQ(g.settings().Settings().touchDeadZone, 0.5f);  // stops at the end of the range

  g.Click("SettingsCanvas/Frame/GamePage/Quality/Up");  // automatic -> Very Low
  g.Click("SettingsCanvas/Frame/GamePage/Quality/Up");
  EXPECT_EQ(g.sim.engine().System<RenderSystem>().QualityLevel(), 1);
  EXPECT_EQ(g.sim.engine().GetPrefs().GetInt("settings.quality"), 1);
  EXPECT_EQ(g.sim.Get<Text>("SettingsCanvas/Frame/GamePage/Quality/Level")->text, "Low");

  g.sim.Get<Toggle>("SettingsCanvas/Frame/GamePage/Invert/Toggle")->SetIsOn(true);
  EXPECT_TRUE(g.settings().Settings().invertVertical);
  g.sim.Get<Toggle>("SettingsCanvas/Frame/GamePage/Sound/Toggle")->SetIsOn(false);
  EXPECT_FALSE(DataHandler::Instance()->data.sound);
  EXPECT_FALSE(g.hud().sound->IsOn());  // the HUD's own switch follows
  EXPECT_FLOAT_EQ(g.sim.engine().System<AudioSystem>().ListenerVolume(), 0);

  // The pause key leaves the panel and only the panel: the pause screen is still there.
  g.Tap(Key::P);
  EXPECT_FALSE(g.panel()->active);
  EXPECT_TRUE(g.Live("HUD/Pause"));
  EXPECT_FLOAT_EQ(g.sim.time().TimeScale(), 0);
  EXPECT_FALSE(g.settings().PanelOpen());
  g.Tap(Key::P);
  EXPECT_TRUE(g.Live("HUD/GamePlay"));
}

TEST(SettingsPanel, APressedKeyRebindsTheCellAndDrivesTheAxis) {
  PanelGame g;
  g.OpenFromPause();
  g.Click("SettingsCanvas/Frame/GameTab");
  g.Click("SettingsCanvas/Frame/ControlsTab");
  EXPECT_TRUE(g.Live("SettingsCanvas/Frame/ControlsPage"));
  EXPECT_EQ(g.Cell("Horizontal-", "Key0"), "A");
  EXPECT_EQ(g.Cell("throttle", "Pad0"), "Right trigger");

  g.ClickCell("Horizontal-", "Key0");
  EXPECT_TRUE(g.panel()->Capturing());
  EXPECT_EQ(g.Cell("Horizontal-", "Key0"), "...");
  g.input().PadAdded(1);
  g.input().PadButtonDown(1, PadButton::Y);  // the other device's press is not for a key cell
  g.sim.Frames(1);
  EXPECT_TRUE(g.panel()->Capturing());
  g.Tap(Key::J);
  EXPECT_FALSE(g.panel()->Capturing());
  EXPECT_EQ(g.Cell("Horizontal-", "Key0"), "J");
  EXPECT_EQ(g.sim.engine().GetPrefs().GetString("input.keys.Horizontal-"), "J Left");

  // A gamepad cell takes a stick pushed one way.
  g.ClickCell("Camera", "Pad1");
  g.input().PadAxisMoved(1, PadAxis::RightX, -0.9f);
  g.sim.Frames(1);
  g.input().PadAxisMoved(1, PadAxis::RightX, 0);
  g.sim.Frames(1);
  EXPECT_EQ(g.Cell("Camera", "Pad1"), "Right stick left");

  // Escape cancels, Backspace clears.
  g.ClickCell("Cargo", "Key0");
  g.Tap(Key::Escape);
  EXPECT_FALSE(g.panel()->Capturing());
  EXPECT_EQ(g.Cell("Cargo", "Key0"), "C");
  EXPECT_TRUE(g.panel()->active);
  g.ClickCell("Cargo", "Key0");
  g.Tap(Key::Backspace);
  EXPECT_EQ(g.Cell("Cargo", "Key0"), "-");

  // Back in the game, J turns left.
  g.Click("SettingsCanvas/Frame/Close");
  g.Tap(Key::P);
  ASSERT_TRUE(g.Live("HUD/GamePlay"));
  g.input().KeyDown(Key::J);
  g.sim.Frames(1);
  EXPECT_FLOAT_EQ(g.input().GetAxis("Horizontal"), -1);
  g.input().KeyUp(Key::J);
  g.input().KeyDown(Key::A);
  g.sim.Frames(1);
  EXPECT_FLOAT_EQ(g.input().GetAxis("Horizontal"), 0);
}

TEST(SettingsPanel, AClashAsksBeforeSwapping) {
  PanelGame g;
  g.OpenFromPause();
  g.Click("SettingsCanvas/Frame/ControlsTab");
  g.ClickCell("throttle", "Key0");
  g.Tap(Key::W);  // forward's key
  ASSERT_TRUE(g.panel()->AskingToSwap());
  EXPECT_TRUE(g.Live("SettingsCanvas/Frame/Prompt"));
  EXPECT_EQ(g.sim.Get<Text>("SettingsCanvas/Frame/Prompt/Box/Question")->text,
            "W is already \"Forward\". Swap the two?");
  EXPECT_EQ(g.Cell("throttle", "Key0"), "...");  // nothing changes before the answer
  g.Click("SettingsCanvas/Frame/Prompt/Box/No");
  EXPECT_EQ(g.Cell("throttle", "Key0"), "Space");
  EXPECT_EQ(g.Cell("Vertical+", "Key0"), "W");

  g.ClickCell("throttle", "Key0");
  g.Tap(Key::W);
  g.Click("SettingsCanvas/Frame/Prompt/Box/Yes");
  EXPECT_FALSE(g.Live("SettingsCanvas/Frame/Prompt"));
  EXPECT_EQ(g.Cell("throttle", "Key0"), "W");
  EXPECT_EQ(g.Cell("Vertical+", "Key0"), "Space");

  // The question answers to the keyboard too: Escape is no, Return is yes.
  g.ClickCell("Cargo", "Key0");
  g.Tap(Key::R);  // the engine's key
  ASSERT_TRUE(g.panel()->AskingToSwap());
  g.Tap(Key::Escape);
  EXPECT_FALSE(g.panel()->AskingToSwap());
  EXPECT_TRUE(g.panel()->active);
  EXPECT_EQ(g.Cell("Cargo", "Key0"), "C");
  g.ClickCell("Cargo", "Key0");
  g.Tap(Key::R);
  g.Tap(Key::Return);
  EXPECT_EQ(g.Cell("Cargo", "Key0"), "R");
  EXPECT_EQ(g.Cell("Engine", "Key0"), "C");

  g.Click("SettingsCanvas/Frame/ControlsPage/ResetControls");
  EXPECT_EQ(g.Cell("throttle", "Key0"), "Space");
  EXPECT_EQ(g.settings().GetBindings(), Bindings::Defaults());
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

TEST(SettingsPanel, TheMenusSettingsButtonOpensItThroughThePanelStackAndCloseGoesBack) {
  Game g(FreshFolder("panel"));
  LogCapture log;
  g.BootToMenu();
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  BasePanel* main = g.sim.Get<BasePanel>("Menu/Main");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(main->active);
  g.sim.Get<Button>("Menu/TopBar/Settings")->Click();
  g.sim.GameSeconds(0.5);
  SettingsPanel* panel = g.sim.Get<SettingsPanel>("SettingsCanvas");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->active);
  EXPECT_FLOAT_EQ(g.sim.Get<OpacityGroup>("SettingsCanvas")->alpha, 1);
  EXPECT_FALSE(main->active);  // the stack put the main page behind it
  EXPECT_TRUE(g.settings().PanelOpen());

  g.sim.Get<Slider>("SettingsCanvas/Frame/GamePage/Effects/Slider")->SetValue(0.3f);
  EXPECT_FLOAT_EQ(g.sim.engine().System<AudioSystem>().GroupVolume(false), 0.3f);

  // Escape while a cell waits cancels the wait only; the next Escape is the menu's back: the panel closes,
  // and the exit prompt stays away.
  InputState& input = g.sim.engine().System<InputSystem>().State();
  auto tap = [&](Key key) {
    input.KeyDown(key);
    g.sim.Frames(1);
    input.KeyUp(key);
    g.sim.Frames(1);
  };
  g.sim.Get<Button>("SettingsCanvas/Frame/ControlsTab")->Click();
  g.sim.Get<Button>("SettingsCanvas/Frame/ControlsPage/Rows/Engine/Key1")->Click();
  g.sim.Frames(1);
  ASSERT_TRUE(panel->Capturing());
  tap(Key::N);
  EXPECT_EQ(panel->CellText(Bindings::ActionIndex("Engine"), 1), "N");
  g.sim.Get<Button>("SettingsCanvas/Frame/ControlsPage/Rows/Engine/Key1")->Click();
  g.sim.Frames(1);
  tap(Key::Escape);
  EXPECT_FALSE(panel->Capturing());
  EXPECT_TRUE(panel->active);
  EXPECT_FALSE(g.Live("Menu/Exit"));
  tap(Key::Escape);
  g.sim.GameSeconds(0.5);
  EXPECT_FALSE(panel->active);
  EXPECT_TRUE(main->active);
  EXPECT_FALSE(g.Live("Menu/Exit"));

  g.sim.Get<Button>("Menu/TopBar/Settings")->Click();
  g.sim.GameSeconds(0.5);
  ASSERT_TRUE(panel->active);
  g.sim.Get<Button>("SettingsCanvas/Frame/Close")->Click();
  g.sim.GameSeconds(0.5);
  EXPECT_FALSE(panel->active);
  EXPECT_TRUE(main->active);
  EXPECT_FALSE(g.settings().PanelOpen());
  EXPECT_FLOAT_EQ(g.sim.Get<OpacityGroup>("SettingsCanvas")->alpha, 0);
  EXPECT_FALSE(g.sim.Get<OpacityGroup>("SettingsCanvas")->blocksRaycasts);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

struct Shape {
  const char* name;
  float width, height;
};

class SettingsPanelShapes : public ::testing::TestWithParam<Shape> {};

// Both pages as the player reads them at the screen shapes the game meets: every text inside its frame, every
// button's label clear of the button's ends (a gamepad connected, so its names fill the pad columns).
TEST_P(SettingsPanelShapes, EveryTextOfBothPagesFitsItsFrameAndButton) {
  const Shape& shape = GetParam();
  Game g(FreshFolder("fit"));
  g.sim.engine().System<UiSystem>().SetScreenSize({shape.width, shape.height});
  g.sim.engine().System<InputSystem>().State().SetScreenSize({shape.width, shape.height});
  if (!g.sim.engine().System<UiSystem>().Fonts().Face(false)) GTEST_SKIP() << "the DejaVu font files are not installed";
  g.BootToMenu();
  g.sim.engine().System<InputSystem>().State().PadAdded(0);
  g.sim.Get<Button>("Menu/TopBar/Settings")->Click();
  g.sim.GameSeconds(0.5);
  ASSERT_TRUE(g.Live("SettingsCanvas/Frame/GamePage"));
  for (const TextMisfit& m : TextsThatDoNotFit(g.sim.engine()))
    if (m.path.starts_with("SettingsCanvas")) ADD_FAILURE() << "game page: " << m.path << " " << m.what;
  g.sim.Get<Button>("SettingsCanvas/Frame/ControlsTab")->Click();
  g.sim.GameSeconds(0.5);
  ASSERT_TRUE(g.Live("SettingsCanvas/Frame/ControlsPage"));
  for (const TextMisfit& m : TextsThatDoNotFit(g.sim.engine()))
    if (m.path.starts_with("SettingsCanvas")) ADD_FAILURE() << "controls page: " << m.path << " " << m.what;
}

INSTANTIATE_TEST_SUITE_P(Screens, SettingsPanelShapes,
                         ::testing::Values(Shape{"16x9", 1280, 720}, Shape{"20x9", 2400, 1080}, Shape{"4x3", 1024, 768}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sky::test
