// The altimeter and speedometer figures as tables, and the gauges following the player helicopter.
#include <gtest/gtest.h>

#include "HudSim.h"
#include "hud/GaugeMath.h"

namespace sky::test {
namespace {

TEST(GaugeFiguresTest, ReadOutsRoundHalvesToEven) {
  const struct {
    double value;
    const char* shown;
  } cases[] = {
      {2.5, "2"}, {3.5, "4"}, {0.5, "0"}, {1.5, "2"}, {2.4999, "2"}, {2.5001, "3"},
      {0.5 * 3, "2"},  // a speed of 0.5 reads 2
      {0.7 * 3, "2"},  // 0.7 reads 2
      {1.0 * 3, "3"},  // 1 reads 3
      {-0.5, "0"},  {-1.5, "-2"}, {0, "0"}, {123.5, "124"},
  };
  for (const auto& c : cases) EXPECT_EQ(gauge::WholeNumber(c.value), c.shown) << c.value;
}

TEST(GaugeFiguresTest, AltimeterNeedleTurnsWithTheChangeOfHeight) {
  const struct {
    float angle, current, previous, speed, dt, expected;
  } cases[] = {
      {0, 12, 12, 100, 0.02f, 0},         // steady height: the needle rests
      {0, 2, 0, 100, 0.02f, 4},           // climbing 2 m in 0.02 s
      {10, 0, 2, 100, 0.02f, 6},          // descending turns it back
      {358, 2, 0, 100, 0.02f, 2},         // remainder of 360
      {-358, 0, 2, 100, 0.02f, -2},       // the remainder keeps the dividend's sign
  };
  for (const auto& c : cases)
    EXPECT_NEAR(gauge::AltimeterAngle(c.angle, c.current, c.previous, c.speed, c.dt), c.expected, 1e-4)
        << c.angle << " " << c.current << " " << c.previous;
}

TEST(GaugeFiguresTest, SpeedNeedleBetweenItsStops) {
  const struct {
    float speed, maxSpeed, expected;
  } cases[] = {
      {0, 50, 120}, {25, 50, 0}, {50, 50, -120}, {80, 50, -120},  // above maxSpeed holds the end stop
      {-5, 50, 120},
      {0, 0, -120}, {10, 0, -120},  // no scale: full scale, never NaN
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(gauge::SpeedNeedleAngle(c.speed, c.maxSpeed, 120, -120), c.expected)
        << c.speed << " of " << c.maxSpeed;
}

TEST(GaugesTest, FollowTheHelicopterAndWaitWithoutOne) {
  HudSim g;
  auto* alti = g.sim.Get<AltitudeMeter>("HUD/GamePlay/Altimeter");
  auto* speedo = g.sim.Get<SpeedoMeter>("HUD/GamePlay/Speedo");
  ASSERT_TRUE(alti && speedo);
  HeliMainEngine* heli = g.gm().PlayerEngine();
  ASSERT_NE(heli, nullptr);
  g.hud().OnConfirmBreafing();
  g.sim.Frames(2);
  EXPECT_EQ(g.sim.Get<Text>("HUD/GamePlay/Altimeter/Value")->GetText(),
            gauge::WholeNumber(heli->distanceToGround));
  EXPECT_EQ(g.sim.Get<Text>("HUD/GamePlay/Speedo/Value")->GetText(), gauge::WholeNumber(heli->currentSpeed * 3.0));

  // Without a helicopter the gauges keep what they showed.
  g.gm().playerHeli = Ref<Node>();
  g.sim.Get<Text>("HUD/GamePlay/Speedo/Value")->SetText("kept");
  const float angle = alti->rotationAngle;
  g.sim.Frames(3);
  EXPECT_EQ(g.sim.Get<Text>("HUD/GamePlay/Speedo/Value")->GetText(), "kept");
  EXPECT_EQ(alti->rotationAngle, angle);
}

}  // namespace
}  // namespace sky::test
