// Touches as game code reads them each frame: phases, finger ids, movement, the mouse as one touch.
#include <gtest/gtest.h>

#include "platform/input/InputState.h"

namespace sky {
namespace {

TEST(TouchInput, OneTouchFromDownToGone) {
  InputState input;
  input.TouchDown(100, {10, 20});
  input.Sample();  // frame 1
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(0, 0));

  input.TouchMoved(100, {15, 18});
  input.TouchMoved(100, {16, 30});
  input.Sample();  // frame 2: the moves of one frame add up
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(16, 30));
  EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(6, 10));
  EXPECT_EQ(input.GetTouch(0).pressPosition, glm::vec2(10, 20));

  input.Sample();  // frame 3
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(0, 0));

  input.TouchUp(100, {16, 31});
  input.Sample();  // frame 4
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);

  input.Sample();  // frame 5
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST(TouchInput, ATapBetweenTwoFramesBeginsThenEnds) {
  InputState input;
  input.TouchDown(5, {1, 1});
  input.TouchUp(5, {1, 1});
  input.Sample();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  input.Sample();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  input.Sample();
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST(TouchInput, FingerIdsAreTheLowestFreeAndOrderIsOldestFirst) {
  InputState input;
  input.TouchDown(900, {0, 0});
  input.TouchDown(901, {5, 5});
  input.Sample();
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.GetTouch(1).fingerId, 1);

  input.TouchUp(900, {0, 0});
  input.Sample();
  input.Sample();  // the first finger is gone; the second keeps its id and is now touch 0
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 1);

  input.TouchDown(902, {9, 9});
  input.Sample();
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(input.GetTouch(1).fingerId, 0);  // the freed id is taken again
}

TEST(TouchInput, TheMouseIsOneTouchWhileItsLeftButtonIsHeld) {
  InputState input;
  input.MouseMoved({50, 50});
  input.Sample();
  EXPECT_EQ(input.TouchCount(), 0);  // hovering is not a touch

  input.MouseButtonDown(MouseButton::Left, {50, 50});
  input.MouseMoved({60, 55});
  input.Sample();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_TRUE(input.GetTouch(0).fromMouse);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(60, 55));
  EXPECT_TRUE(input.GetMouseButton(0));

  input.MouseButtonDown(MouseButton::Right, {60, 55});  // other buttons are not touches
  input.MouseButtonUp(MouseButton::Left, {60, 55});
  input.Sample();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(input.GetMouseButton(1));
  input.Sample();
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST(TouchInput, AnyTouchHoldsThePrimaryButtonAsOnAPhone) {
  InputState input;
  input.TouchDown(1, {0, 0});
  input.Sample();
  EXPECT_TRUE(input.GetMouseButton(0));
  input.TouchDown(2, {3, 3});
  input.TouchUp(1, {0, 0});
  input.Sample();
  EXPECT_TRUE(input.GetMouseButton(0));  // the second finger still holds it
  EXPECT_FALSE(input.GetMouseButtonUp(0));
}

}  // namespace
}  // namespace sky
