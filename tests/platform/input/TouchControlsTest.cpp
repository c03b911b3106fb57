// On-screen sticks and buttons: stick maths, and two fingers driving two controls through pointer routing.
#include <vector>

#include <gtest/gtest.h>

#include "platform/input/InputState.h"
#include "platform/input/PointerRouter.h"
#include "platform/input/TouchControlLayer.h"
#include "platform/input/TouchControlSprites.h"
#include "platform/render/Image.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/Texture.h"

namespace sky {
namespace {

TEST(TouchStick, DeflectionToValue) {
  struct Row {
    const char* what;
    glm::vec2 finger;  // relative to the centre, in pixels (radius 100, dead zone 0.2)
    glm::vec2 value;
  };
  const std::vector<Row> rows = {
      {"on the centre", {0, 0}, {0, 0}},
      {"inside the dead zone", {15, 10}, {0, 0}},
      {"at the dead zone's edge", {0, 20}, {0, 0}},
      {"past the dead zone, rescaled", {60, 0}, {0.5f, 0}},
      {"full right", {100, 0}, {1, 0}},
      {"beyond the rim, held at full", {0, -300}, {0, -1}},
      {"diagonal keeps its direction", {60, 80}, {0.6f, 0.8f}},
  };
  for (const Row& r : rows) {
    TouchStick stick;
    stick.centre = {500, 300};
    stick.radius = 100;
    stick.deadZone = 0.2f;
    stick.Press(stick.centre + r.finger);
    EXPECT_NEAR(stick.Value().x, r.value.x, 1e-5f) << r.what;
    EXPECT_NEAR(stick.Value().y, r.value.y, 1e-5f) << r.what;
  }
}

TEST(TouchStick, ReleaseRecentresUnlessToldNotTo) {
  TouchStick spring;
  spring.centre = {0, 0};
  spring.radius = 10;
  spring.Press({0, 10});
  spring.Release();
  EXPECT_EQ(spring.Value(), glm::vec2(0, 0));
  EXPECT_EQ(spring.KnobPosition(), spring.centre);

  TouchStick lever = spring;
  lever.recentre = false;
  lever.Press({0, 10});
  lever.Release();
  EXPECT_EQ(lever.Value(), glm::vec2(0, 1));
  lever.DragTo({0, -10});  // not held: a drag changes nothing
  EXPECT_EQ(lever.Value(), glm::vec2(0, 1));
}

TEST(TouchStick, OneStickDrivesTwoAxesUpAndDown) {
  TouchStick stick;
  stick.radius = 10;
  stick.deadZone = 0;
  stick.horizontalAxis.clear();
  stick.verticalAxis = "throttle";
  stick.verticalNegativeAxis = "deThrottle";
  stick.Press({0, 5});
  EXPECT_FLOAT_EQ(stick.VerticalValue(), 0.5f);
  EXPECT_FLOAT_EQ(stick.VerticalNegativeValue(), 0.0f);
  stick.DragTo({0, -10});
  EXPECT_FLOAT_EQ(stick.VerticalValue(), 0.0f);
  EXPECT_FLOAT_EQ(stick.VerticalNegativeValue(), 1.0f);
}

// The default layout on a 1280x720 screen, routed like a frame: sample, then route the touches.
class TwoFingers : public ::testing::Test {
 protected:
  TwoFingers() {
    input.SetScreenSize({1280, 720});
    AddDefaultTouchLayout(controls, {1280, 720});
    router.AddLayer(controls, 0);
    const auto shapes = controls.Shapes();
    leftStick = shapes.at(0).centre;
    rightStick = shapes.at(1).centre;
    throttleButton = shapes.at(2).centre;
    stickRadius = shapes.at(0).size.x / 2;
  }
  void Frame() {
    input.Sample();
    router.Route(input.Touches());
  }
  InputState input;
  TouchControlLayer controls{input};
  PointerRouter router;
  glm::vec2 leftStick, rightStick, throttleButton;
  float stickRadius = 0;
};

TEST_F(TwoFingers, StickAndThrottleButtonAtOnce) {
  // frame 1: the left thumb lands on the stick's centre, the right thumb on the throttle button
  input.TouchDown(11, leftStick);
  input.TouchDown(22, throttleButton);
  Frame();
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(input.GetAxis("throttle"), 1.0f);

  // frame 2: the left thumb pushes full forward-right; the button stays held
  input.TouchMoved(11, leftStick + glm::vec2(0.6f, 0.8f) * stickRadius);
  Frame();
  EXPECT_NEAR(input.GetAxis("Horizontal"), 0.6f, 1e-5f);
  EXPECT_NEAR(input.GetAxis("Vertical"), 0.8f, 1e-5f);
  EXPECT_EQ(input.GetAxis("throttle"), 1.0f);

  // frame 3: the thumb slides far off the stick; it keeps the stick (captured), held at full deflection
  input.TouchMoved(11, leftStick + glm::vec2(0, 5 * stickRadius));
  Frame();
  EXPECT_NEAR(input.GetAxis("Vertical"), 1.0f, 1e-5f);
  EXPECT_NEAR(input.GetAxis("Horizontal"), 0.0f, 1e-5f);

  // frame 4: the left thumb lifts: the stick re-centres while the right thumb still holds the throttle
  input.TouchUp(11, leftStick + glm::vec2(0, 5 * stickRadius));
  Frame();
  EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
  EXPECT_EQ(input.GetAxis("throttle"), 1.0f);

  // frame 5: the right thumb lifts
  input.TouchUp(22, throttleButton);
  Frame();
  EXPECT_EQ(input.GetAxis("throttle"), 0.0f);
}

TEST_F(TwoFingers, RightStickPullsPowerDownAndASecondFingerFallsThrough) {
  input.TouchDown(1, rightStick);
  Frame();
  input.TouchMoved(1, rightStick - glm::vec2(0, stickRadius));
  // a second finger lands on the held stick: the stick keeps its first finger and ignores this one
  input.TouchDown(2, rightStick + glm::vec2(0, stickRadius));
  Frame();
  EXPECT_EQ(input.GetAxis("deThrottle"), 1.0f);
  EXPECT_EQ(input.GetAxis("throttle"), 0.0f);
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_TRUE(router.IsCaptured(input.GetTouch(0).fingerId));
  EXPECT_FALSE(router.IsCaptured(input.GetTouch(1).fingerId));
}

TEST_F(TwoFingers, RemovingAControlLetsGoOfItsAxes) {
  input.TouchDown(1, leftStick + glm::vec2(stickRadius, 0));
  Frame();
  ASSERT_EQ(input.GetAxis("Horizontal"), 1.0f);
  controls.Remove(controls.Shapes().at(0).id);
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
  input.TouchUp(1, leftStick);
  Frame();  // the finger's later events go nowhere
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

TEST_F(TwoFingers, SpritesShowWhereTheControlsAndFingersAre) {
  render::Texture base(render::Image(2, 2)), knob(render::Image(2, 2)), up(render::Image(2, 2));
  TouchControlLook look;
  look.stickBase = &base;
  look.stickKnob = &knob;
  look.buttonIcons["throttle"] = &up;

  input.TouchDown(1, leftStick + glm::vec2(stickRadius, 0));
  Frame();
  render::SpriteBatch batch;
  AddTouchControlSprites(controls, {1280, 720}, {1280, 720}, look, batch);
  const auto& sprites = batch.Sprites();
  ASSERT_EQ(sprites.size(), 6u);  // two sticks (ring and knob each), two buttons

  // the left stick's ring, centred where the layout put it, in top-left screen coordinates
  const glm::vec2 ringCentre = (sprites[0].min + sprites[0].max) * 0.5f;
  EXPECT_EQ(ringCentre, glm::vec2(leftStick.x, 720 - leftStick.y));
  EXPECT_EQ(sprites[0].texture, &base);
  EXPECT_EQ(sprites[0].colour, look.held);
  // its knob follows the finger, full right
  EXPECT_EQ((sprites[1].min + sprites[1].max) * 0.5f, glm::vec2(leftStick.x + stickRadius, 720 - leftStick.y));
  EXPECT_EQ(sprites[1].texture, &knob);
  // the idle right stick, and the throttle button with its own icon
  EXPECT_EQ(sprites[2].colour, look.idle);
  EXPECT_EQ(sprites[4].texture, &up);
  EXPECT_EQ(sprites[5].texture, nullptr);  // the other button has no icon here
}

// A button that feeds no axis (the tree blast's "Fire1") finds its icon by its button name; one with an axis
// keeps its axis's icon even when its button has one too; a button named nowhere is drawn plain.
TEST_F(TwoFingers, ButtonsWithoutAnAxisTakeTheIconOfTheirButtonName) {
  render::Texture up(render::Image(2, 2)), blast(render::Image(2, 2));
  TouchControlLook look;
  look.buttonIcons["throttle"] = &up;
  look.buttonIcons["Fire1"] = &blast;
  const size_t before = controls.Shapes().size();
  TouchButton fire;
  fire.button = "Fire1";
  controls.AddButton(fire);
  TouchButton both;
  both.axis = "throttle";
  both.button = "Fire1";
  controls.AddButton(both);
  TouchButton other;
  other.button = "Jump";
  controls.AddButton(other);
  render::SpriteBatch batch;
  AddTouchControlSprites(controls, {1280, 720}, {1280, 720}, look, batch);
  const auto& sprites = batch.Sprites();
  ASSERT_EQ(sprites.size(), before + 2 + 3);  // the sticks draw two sprites each
  EXPECT_EQ(sprites[sprites.size() - 3].texture, &blast);
  EXPECT_EQ(sprites[sprites.size() - 2].texture, &up);
  EXPECT_EQ(sprites[sprites.size() - 1].texture, nullptr);
}

}  // namespace
}  // namespace sky
