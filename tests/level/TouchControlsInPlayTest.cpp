// The level HUD's on-screen flight controls and the first flight's hint, in the real gameplay scene: two fingers
// fly the catalogue helicopter, a key hides the controls and the next touch brings them back, and the hint goes
// for good once the player has flown a little.
#include "GameplayFlight.h"
#include "platform/input/InputSystem.h"

namespace sky::test {
namespace {

constexpr Vec2 kScreen{1280, 720};
// Where the HUD puts them on this screen (screen heights from their anchors, y up from the bottom).
constexpr Vec2 kStick{0.3f * 720, 0.5f * 720};
constexpr float kStickTravel = 0.13f * 720;
constexpr Vec2 kThrottle{1280 - 0.2f * 720, 0.64f * 720};

struct TouchFlight : GameplayFlight {
  InputState& input() { return sim.engine().System<InputSystem>().State(); }
  bool PadShown() { return sim.Find("HUD/GamePlay/TouchControls/Pad")->ActiveInHierarchy(); }
  void StartLevel() {
    input().SetScreenSize(kScreen);
    Start(0, 0);
    engine().Destroy(*pilot);  // flown by the fingers here
    pilot = nullptr;
    sim.Frames(1);
  }
  Engine& engine() { return sim.engine(); }
};

TEST(TouchControlsInPlay, TwoFingersClimbAndFlyForwardAndTheStickRecentresOnRelease) {
  TouchFlight g;
  g.StartLevel();
  ASSERT_TRUE(g.PadShown());
  g.hud().SetEngineToggle(true);
  g.sim.GameSeconds(3);  // the engine's start ramp
  const Vec3 start = g.At();
  const Vec3 forward = g.heli().GetTransform().Forward();
  g.input().TouchDown(1, kStick + Vec2(0, kStickTravel));  // stick fully forward
  g.input().TouchDown(2, kThrottle);                      // and climb, at once
  g.sim.Frames(1);
  const InputState& axes = g.input();
  EXPECT_FLOAT_EQ(axes.GetAxis("Vertical"), 1.0f);
  EXPECT_FLOAT_EQ(axes.GetAxis("throttle"), 1.0f);
  EXPECT_FLOAT_EQ(axes.GetAxis("Horizontal"), 0.0f);
  g.sim.GameSeconds(4);
  const Vec3 moved = g.At() - start;
  EXPECT_GT(moved.y, 5.0f);
  EXPECT_GT(glm::dot(moved, forward), 10.0f);
  g.input().TouchUp(1, kStick + Vec2(0, kStickTravel));
  g.input().TouchUp(2, kThrottle);
  g.sim.Frames(1);
  EXPECT_FLOAT_EQ(axes.GetAxis("Vertical"), 0.0f);  // re-centred
  EXPECT_FLOAT_EQ(axes.GetAxis("throttle"), 0.0f);
  EXPECT_FALSE(g.heli().hasCrashed);
}

TEST(TouchControlsInPlay, AKeyOrPadButtonHidesTheControlsAndTheNextTouchShowsThem) {
  TouchFlight g;
  g.StartLevel();
  ASSERT_TRUE(g.PadShown());
  g.input().KeyDown(Key::W);
  g.sim.Frames(1);
  EXPECT_FALSE(g.PadShown());
  g.input().KeyUp(Key::W);
  g.input().TouchDown(7, Vec2(640, 600));
  g.sim.Frames(1);
  EXPECT_TRUE(g.PadShown());
  g.input().TouchUp(7, Vec2(640, 600));
  g.input().PadAdded(0);
  g.input().PadButtonDown(0, PadButton::A);
  g.sim.Frames(1);
  EXPECT_FALSE(g.PadShown());
  g.input().PadButtonUp(0, PadButton::A);
  g.input().MouseButtonDown(MouseButton::Left, Vec2(640, 600));
  g.sim.Frames(1);
  EXPECT_TRUE(g.PadShown());
}

TEST(TouchControlsInPlay, TheFirstFlightHintGoesOnceUsedAndStaysGoneNextLevel) {
  TouchFlight g;
  g.StartLevel();
  Node* hint = g.sim.Find("HUD/GamePlay/TouchControls/FlightHint");
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->ActiveInHierarchy());
  g.sim.engine().System<InputSystem>().SetAxis("Horizontal", 0.5f);  // turning on the spot
  g.sim.GameSeconds(2);
  EXPECT_TRUE(hint->ActiveInHierarchy());  // not yet used enough
  g.sim.GameSeconds(1.5);
  EXPECT_FALSE(hint->ActiveInHierarchy());
  g.input().ClearAxis("Horizontal");
  g.StartLevel();  // the next level: no hint
  hint = g.sim.Find("HUD/GamePlay/TouchControls/FlightHint");
  ASSERT_NE(hint, nullptr);
  EXPECT_FALSE(hint->ActiveInHierarchy());
}

}  // namespace
}  // namespace sky::test
