// The input system in a running engine: game code reads axes through Input in the frame they change, touch
// controls placed in a scene drive the named axes with two fingers, and focus loss lets go of everything.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "support/Sim.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/InputTypes.h"
#include "platform/input/TouchStick.h"
#include "platform/input/TouchStickControl.h"
#include "platform/base/Log.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteBatch.h"
#include "platform/scene/Node.h"
#include "platform/scene/Component.h"

namespace sky {
namespace {

// Records what game code reads each frame.
class AxisProbe : public Component {
 public:
  static void Reflect(auto&) {}
  void OnFrame() {
    Sim::Record(fmt::format("H={:.2f} V={:.2f} thr={:.0f} de={:.0f} submit={}", Input::GetAxis("Horizontal"),
                            Input::GetAxis("Vertical"), Input::GetAxis("throttle"), Input::GetAxis("deThrottle"),
                            Input::GetButtonDown("Submit") ? "down" : "-"));
  }
};

SimOptions Options() {
  SimOptions o;
  o.registerTypes = [](TypeRegistry& r) {
    RegisterInputTypes(r);
    r.Register<AxisProbe>("AxisProbe");
  };
  o.useContent = false;
  return o;
}

// The game's touch layout on a 1280x720 screen: a stick on the left, a throttle button on the right.
constexpr const char* kControls = R"({"nodes": [
  {"name": "Probe", "components": [{"type": "AxisProbe"}]},
  {"name": "Controls", "children": [
    {"name": "Stick", "components": [{"type": "TouchStickControl", "deadZone": 0}]},
    {"name": "Throttle", "components": [{"type": "TouchButtonControl", "axis": "throttle"}]}
  ]}
]})";

class InputSystemTest : public ::testing::Test {
 protected:
  InputSystemTest() : sim(Options()) {
    input().State().SetScreenSize({1280, 720});
    sim.LoadJson(kControls);
    sim.Frames(1);
    Sim::TakeRecord();
  }
  InputSystem& input() { return sim.engine().System<InputSystem>(); }
  Sim sim;
  // Where the default fields put the controls on this screen (in screen heights from their anchors).
  const glm::vec2 stick{0.25f * 720, 0.25f * 720};
  const float radius = 0.13f * 720;
  const glm::vec2 throttle{1280 - 0.55f * 720, 0.36f * 720};
};

TEST_F(InputSystemTest, ForcedAxesAndKeysReachGameCode) {
  input().SetAxis("Vertical", 0.5f);
  input().State().KeyDown(Key::Return);
  sim.Frames(2);
  EXPECT_EQ(Sim::TakeRecord(), (std::vector<std::string>{"H=0.00 V=0.50 thr=0 de=0 submit=down",
                                                         "H=0.00 V=0.50 thr=0 de=0 submit=-"}));
}

TEST_F(InputSystemTest, TwoFingersOnSceneControls) {
  // frame 1: one thumb pulls the stick full left, the other holds the throttle; game code sees both at once
  input().State().TouchDown(1, stick - glm::vec2(radius, 0));
  input().State().TouchDown(2, throttle);
  sim.Frames(1);
  // frame 2: the stick thumb lifts and the stick re-centres; the throttle stays held
  input().State().TouchUp(1, stick - glm::vec2(radius, 0));
  sim.Frames(1);
  // frame 3: the throttle thumb lifts
  input().State().TouchUp(2, throttle);
  sim.Frames(1);
  EXPECT_EQ(Sim::TakeRecord(), (std::vector<std::string>{"H=-1.00 V=0.00 thr=1 de=0 submit=-",
                                                         "H=0.00 V=0.00 thr=1 de=0 submit=-",
                                                         "H=0.00 V=0.00 thr=0 de=0 submit=-"}));
}

TEST_F(InputSystemTest, HidingAHeldControlAndLosingFocusLetGo) {
  input().State().TouchDown(1, stick + glm::vec2(0, radius));
  input().State().TouchDown(2, throttle);
  sim.Frames(1);
  const TouchStickControl* control = sim.Get<TouchStickControl>("Controls/Stick");
  ASSERT_NE(control, nullptr);
  ASSERT_NE(control->Stick(), nullptr);
  EXPECT_TRUE(control->Stick()->Held());

  sim.Find("Controls/Stick")->SetActive(false);
  sim.Frames(1);  // the stick is gone; the throttle is still held
  sim.engine().SetFocus(false);
  sim.Frames(1);  // focus lost: the throttle lets go as well
  EXPECT_EQ(Sim::TakeRecord(), (std::vector<std::string>{"H=0.00 V=1.00 thr=1 de=0 submit=-",
                                                         "H=0.00 V=0.00 thr=1 de=0 submit=-",
                                                         "H=0.00 V=0.00 thr=0 de=0 submit=-"}));
}

TEST_F(InputSystemTest, ControlsFollowTheScreenSize) {
  input().State().SetScreenSize({2000, 1000});
  sim.Frames(1);
  const TouchStickControl* control = sim.Get<TouchStickControl>("Controls/Stick");
  ASSERT_NE(control->Stick(), nullptr);
  EXPECT_EQ(control->Stick()->centre, glm::vec2(250, 250));
  EXPECT_FLOAT_EQ(control->Stick()->radius, 130);
}

TEST(TouchControlsView, PaintsTheControlsIntoTheOverlay) {
  SimOptions options = Options();
  options.useContent = true;
  Sim sim(options);
  LogCapture log;
  sim.engine().System<InputSystem>().State().SetScreenSize({1280, 720});
  sim.engine().System<RenderSystem>().AttachScreen(nullptr, 2560, 1440);  // a window with twice the pixels
  sim.LoadJson(R"({"nodes": [{"name": "Hud", "components": [{"type": "TouchControlsView"}], "children": [
      {"name": "Stick", "components": [{"type": "TouchStickControl"}]},
      {"name": "Power", "components": [{"type": "TouchButtonControl", "axis": "throttle"}]},
      {"name": "Broken", "components": [{"type": "TouchControlsView", "stickKnob": "no_such_sprite"}]}]}]})");
  sim.Find("Hud/Broken")->SetActive(false);
  sim.Frames(1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no_such_sprite"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Hud/Broken"));

  render::DrawList list;
  sim.engine().System<RenderSystem>().BuildDrawList(list);
  ASSERT_NE(list.overlay, nullptr);
  const auto& sprites = list.overlay->Sprites();
  ASSERT_EQ(sprites.size(), 3u);  // the stick's ring and knob, the throttle button
  for (const render::Sprite& s : sprites) EXPECT_NE(s.texture, nullptr);
  // the stick's ring at (0.25, 0.25) screen heights from the bottom-left, in the window's top-left pixels
  EXPECT_EQ((sprites[0].min + sprites[0].max) * 0.5f, glm::vec2(360, 1440 - 360));

  sim.Find("Hud")->SetActive(false);
  sim.engine().System<RenderSystem>().BuildDrawList(list);
  EXPECT_TRUE(list.overlay->Sprites().empty());
}

}  // namespace
}  // namespace sky
