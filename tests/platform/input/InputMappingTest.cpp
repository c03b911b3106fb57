// Keys, gamepads and forced values onto the named axes and buttons, frame by frame.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/input/InputState.h"

namespace sky {
namespace {

// Feeds InputState keys, pad moves, touches and forced values, then checks what the named axes and
// buttons read. Sample() stands for the start of a frame: device events wait for it, so a test
// that sends one must call it before the new value can show. On-screen controls and forced values
// need no Sample() and read back at once. Each test or table row builds its own InputState, so
// nothing held leaks into the next.
constexpr int kPad = 7;

TEST(InputMapping, DevicesOntoNamedAxes) {
  struct Case {
    const char* what;
    std::function<void(InputState&)> act;
    const char* axis;
    float expected;
  };
  // Stick rows rest on a dead zone of 0.2: 0.6 reads (0.6 - 0.2) / (1 - 0.2) = 0.5, while 0.15 and
  // 0.2 itself read 0. Opposite keys cancel, but a key and a stick are not added up: D at 1.0
  // against a stick at -0.5 reads 1.0, the larger magnitude, not 0.5.
  const std::vector<Case> cases = {
      {"nothing held", [](InputState&) {}, "Horizontal", 0.0f},
      {"D steers right", [](InputState& in) { in.KeyDown(Key::D); }, "Horizontal", 1.0f},
      {"left arrow steers left", [](InputState& in) { in.KeyDown(Key::Left); }, "Horizontal", -1.0f},
      {"both directions cancel", [](InputState& in) { in.KeyDown(Key::A); in.KeyDown(Key::D); }, "Horizontal", 0.0f},
      {"W pushes forward", [](InputState& in) { in.KeyDown(Key::W); }, "Vertical", 1.0f},
      {"Space raises power", [](InputState& in) { in.KeyDown(Key::Space); }, "throttle", 1.0f},
      {"Shift lowers power", [](InputState& in) { in.KeyDown(Key::LeftShift); }, "deThrottle", 1.0f},
      {"stick inside the dead zone", [](InputState& in) { in.PadAxisMoved(kPad, PadAxis::LeftX, 0.15f); },
       "Horizontal", 0.0f},
      {"stick at the dead zone's edge", [](InputState& in) { in.PadAxisMoved(kPad, PadAxis::LeftX, 0.2f); },
       "Horizontal", 0.0f},
      {"stick rescaled past the dead zone", [](InputState& in) { in.PadAxisMoved(kPad, PadAxis::LeftX, 0.6f); },
       "Horizontal", 0.5f},
      {"stick full left", [](InputState& in) { in.PadAxisMoved(kPad, PadAxis::LeftX, -1.0f); }, "Horizontal", -1.0f},
      {"stick half up", [](InputState& in) { in.PadAxisMoved(kPad, PadAxis::LeftY, 0.6f); }, "Vertical", 0.5f},
      {"right trigger", [](InputState& in) { in.PadAxisMoved(kPad, PadAxis::RightTrigger, 1.0f); }, "throttle", 1.0f},
      {"left shoulder", [](InputState& in) { in.PadButtonDown(kPad, PadButton::LeftShoulder); }, "deThrottle", 1.0f},
      {"d-pad down", [](InputState& in) { in.PadButtonDown(kPad, PadButton::DpadDown); }, "Vertical", -1.0f},
      {"the strongest source wins",
       [](InputState& in) { in.PadAxisMoved(kPad, PadAxis::LeftX, -0.6f); in.PadAxisMoved(kPad + 1, PadAxis::LeftX, 0.2f); },
       "Horizontal", -0.5f},
      {"a key beats a half-pushed stick",
       [](InputState& in) { in.KeyDown(Key::D); in.PadAxisMoved(kPad, PadAxis::LeftX, -0.6f); }, "Horizontal", 1.0f},
      {"a removed pad lets go",
       [](InputState& in) { in.PadAxisMoved(kPad, PadAxis::LeftX, 1.0f); in.PadRemoved(kPad); }, "Horizontal", 0.0f},
      {"a touch control feeds the axis", [](InputState& in) { in.SetVirtualAxis(1, "Vertical", -0.25f); },
       "Vertical", -0.25f},
      {"a forced value beats every device",
       [](InputState& in) { in.KeyDown(Key::D); in.SetAxis("Horizontal", 0.3f); }, "Horizontal", 0.3f},
      {"forced values are clamped", [](InputState& in) { in.SetAxis("Horizontal", 7.0f); }, "Horizontal", 1.0f},
      {"a name nothing feeds reads 0", [](InputState& in) { in.KeyDown(Key::D); }, "Horizontl", 0.0f},
  };
  for (const Case& c : cases) {
    InputState input;
    input.PadAdded(kPad);
    c.act(input);
    // Without this the key and pad rows would still read 0, since device events wait for the next
    // sample.
    input.Sample();
    EXPECT_FLOAT_EQ(input.GetAxis(c.axis), c.expected) << c.what;
  }
}

TEST(InputMapping, DeadZoneRescalesTheOuterRange) {
  struct Row {
    float value, zone, expected;
  };
  // The sign is kept and the result capped at 1: 1.5 in zone 0.2 gives 1.3 / 0.8 = 1.625, read as
  // 1. In the last row the held zone gives (0.99 - 0.95) / 0.05 = 0.8; a true zone of 1.0 would
  // leave a divisor of zero.
  const Row rows[] = {
      {0.0f, 0.2f, 0.0f}, {0.1f, 0.2f, 0.0f}, {-0.2f, 0.2f, 0.0f}, {0.6f, 0.2f, 0.5f},
      {-0.6f, 0.2f, -0.5f}, {1.0f, 0.2f, 1.0f}, {1.5f, 0.2f, 1.0f}, {0.4f, 0.0f, 0.4f},
      {0.99f, 1.0f, 0.8f},  // a zone above 0.95 is held at 0.95
  };
  for (const Row& r : rows) {
    // A tolerance is needed because dividing by a small remainder such as 0.05 magnifies float
    // rounding twentyfold.
    EXPECT_NEAR(ApplyDeadZone(r.value, r.zone), r.expected, 1e-5f) << r.value << " in zone " << r.zone;
  }
}

TEST(InputMapping, DeviceEventsShowFromTheNextFrame) {
  InputState input;
  input.KeyDown(Key::D);
  // the key went down between frames; this frame's values were read already
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
  input.Sample();
  EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f);
  input.KeyUp(Key::D);
  // A release waits for the frame boundary just as a press does, so a value stays the same however
  // often it is read within one frame.
  EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f);
  input.Sample();
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

TEST(InputMapping, ButtonEdgesFrameByFrame) {
  InputState input;
  input.Sample();
  EXPECT_FALSE(input.GetButton("Submit"));

  input.KeyDown(Key::Return);
  input.Sample();  // frame 1: the press shows
  EXPECT_TRUE(input.GetButton("Submit"));
  EXPECT_TRUE(input.GetButtonDown("Submit"));
  EXPECT_FALSE(input.GetButtonUp("Submit"));

  // A second key down with no key up between must not count as a new press.
  input.KeyDown(Key::Return);  // key repeat
  input.Sample();  // frame 2: held, no new edge
  EXPECT_TRUE(input.GetButton("Submit"));
  EXPECT_FALSE(input.GetButtonDown("Submit"));

  input.KeyUp(Key::Return);
  input.Sample();  // frame 3: the release shows
  EXPECT_FALSE(input.GetButton("Submit"));
  EXPECT_TRUE(input.GetButtonUp("Submit"));

  input.Sample();  // frame 4: quiet
  EXPECT_FALSE(input.GetButtonUp("Submit"));

  // a tap between two frames is not lost
  input.PadAdded(kPad);
  input.PadButtonDown(kPad, PadButton::A);
  // Both events land before one Sample(), so the button is already up when the frame starts. The
  // press has to be remembered apart from the held state, or the frame would show nothing.
  input.PadButtonUp(kPad, PadButton::A);
  input.Sample();
  EXPECT_TRUE(input.GetButtonDown("Submit"));
  // The remembered press lasts a single frame.
  input.Sample();
  EXPECT_FALSE(input.GetButtonDown("Submit"));
}

TEST(InputMapping, ControlAndForcedButtonsHaveEdgesInTheFrameTheyChange) {
  InputState input;
  input.Sample();
  // an on-screen button pressed during the frame's pointer phase is down for the rest of that frame
  input.SetVirtualButton(3, "Pause", true);
  EXPECT_TRUE(input.GetButton("Pause"));
  EXPECT_TRUE(input.GetButtonDown("Pause"));
  // The control is still pressed, but the edge belonged to the frame before, so only the held
  // state remains.
  input.Sample();
  EXPECT_TRUE(input.GetButton("Pause"));
  EXPECT_FALSE(input.GetButtonDown("Pause"));
  // Clearing control 3 drops what it held, and the release edge shows in this same frame, without
  // a Sample().
  input.ClearVirtual(3);
  EXPECT_FALSE(input.GetButton("Pause"));
  EXPECT_TRUE(input.GetButtonUp("Pause"));
  input.Sample();
  EXPECT_FALSE(input.GetButtonUp("Pause"));

  // a forced button hides the device until cleared
  input.KeyDown(Key::P);
  input.SetButton("Pause", false);
  // P is sampled as held here, yet the forced false wins, for the held state and the edge alike.
  input.Sample();
  EXPECT_FALSE(input.GetButton("Pause"));
  EXPECT_FALSE(input.GetButtonDown("Pause"));
  // Lifting the force uncovers the P key sampled above, so the button reads held at once.
  input.ClearButton("Pause");
  EXPECT_TRUE(input.GetButton("Pause"));
}

TEST(InputMapping, TwoControlsOnOneAxisAndLettingGo) {
  InputState input;
  input.SetVirtualAxis(1, "throttle", 0.4f);
  input.SetVirtualAxis(2, "throttle", 1.0f);
  EXPECT_EQ(input.GetAxis("throttle"), 1.0f);
  // Each control's value is kept under its own id and the strongest is read. Control 2 dropping to
  // 0 therefore brings back control 1's 0.4; a single shared value would have lost it.
  input.SetVirtualAxis(2, "throttle", 0.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("throttle"), 0.4f);
  input.ClearVirtual(1);
  EXPECT_EQ(input.GetAxis("throttle"), 0.0f);
}

TEST(InputMapping, FocusLossLetsGoOfEverything) {
  InputState input;
  input.PadAdded(kPad);
  input.KeyDown(Key::W);
  input.PadAxisMoved(kPad, PadAxis::LeftX, 1.0f);
  input.TouchDown(1, {10, 10});
  input.Sample();
  ASSERT_EQ(input.TouchCount(), 1);
  input.ReleaseAll();
  input.Sample();
  EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
  // The touch stays listed for one more frame as Canceled, so code following that finger can see
  // it end. The assert also guards the GetTouch(0) below.
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
}

}  // namespace
}  // namespace sky
