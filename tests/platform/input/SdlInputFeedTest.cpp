// SDL events into InputState: coordinates flipped to bottom-left, echoes SDL makes between mouse and fingers
// dropped, focus loss, and gamepads plugged in and out while running.
#include <SDL.h>

#include <gtest/gtest.h>

#include "platform/input/InputState.h"
#include "platform/input/SdlInputFeed.h"

namespace sky {
namespace {

// Turns SDL events into input through FeedSdlEvent and checks what InputState holds after
// Sample(). The first two tests use only hand-made events, zeroed and then filled with the fields
// that matter, and need no SDL subsystem. The window test adds a real window under the dummy
// driver, and the gamepad test attaches a virtual controller and takes its events from SDL's own
// queue. Those two start a subsystem and must shut it down again.
SDL_Event Resized(int w, int h) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.data1 = w;
  e.window.data2 = h;
  return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

// Positions are in window pixels with y counted down from the top. The default which is an
// ordinary mouse; SDL_TOUCH_MOUSEID marks an event SDL made from a finger.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

// Here x and y are fractions of the window from 0 to 1, not pixels, again with y counted down.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST(SdlInputFeed, KeysMouseAndFingersInGameCoordinates) {
  InputState input;
  // The size has to come first: scaling finger fractions and flipping y both depend on it.
  input::FeedSdlEvent(input, Resized(800, 600));
  EXPECT_EQ(input.ScreenSize(), glm::vec2(800, 600));

  EXPECT_TRUE(input::FeedSdlEvent(input, KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D)));
  input::FeedSdlEvent(input, MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
  input::FeedSdlEvent(input, Finger(SDL_FINGERDOWN, 3, 0.25f, 0.25f));
  // echoes: the mouse event SDL makes from a finger, the finger event it makes from the mouse
  input::FeedSdlEvent(input, MouseButton(SDL_MOUSEBUTTONDOWN, 400, 300, SDL_TOUCH_MOUSEID));
  input::FeedSdlEvent(input, Finger(SDL_FINGERDOWN, 0, 0.9f, 0.9f, SDL_MOUSE_TOUCHID));
  input.Sample();

  EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f);
  // Four pointer events went in, but the two echoes must not add touches.
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_TRUE(input.GetTouch(0).fromMouse);
  // Flipped from the top: 600 - 50 = 550. The finger below lands at 0.25 * 800 = 200 and 600 -
  // 0.25 * 600 = 450.
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(100, 550));
  EXPECT_EQ(input.GetTouch(1).position, glm::vec2(200, 450));

  // a repeated key down changes nothing; focus loss lets go of the key and both touches
  input::FeedSdlEvent(input, KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D, 1));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // No key up, button up or finger up is sent, so the focus event alone has to end all three.
  input::FeedSdlEvent(input, focus);
  input.Sample();
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Canceled);
}

TEST(SdlInputFeed, TheFullScreenToggleNeverReachesTheGame) {
  InputState input;
  SDL_Event altEnter = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
  altEnter.key.keysym.mod = KMOD_LALT;
  EXPECT_TRUE(input::IsFullScreenToggle(altEnter));
  // False means the event was kept from the game. Return also feeds Submit, so a leak would show
  // as a press below.
  EXPECT_FALSE(input::FeedSdlEvent(input, altEnter));
  EXPECT_FALSE(input::FeedSdlEvent(input, KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11)));
  input.Sample();
  EXPECT_FALSE(input.GetButtonDown("Submit"));

  // Return alone is the game's
  const SDL_Event enter = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
  EXPECT_FALSE(input::IsFullScreenToggle(enter));
  EXPECT_TRUE(input::FeedSdlEvent(input, enter));
  input.Sample();
  EXPECT_TRUE(input.GetButtonDown("Submit"));
}

TEST(SdlInputFeed, PositionsFollowTheWindowFromTheFirstEvent) {
  // The dummy driver needs no display, and the hint has to be set before video starts.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, 640, 480, 0);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  InputState input;  // never told the window's size
  SDL_Event down = MouseButton(SDL_MOUSEBUTTONDOWN, 10, 0);
  // The window id lets the feed look up the size, 640x480, though no resize event was sent. A y of
  // 0 then becomes 480 - 0 = 480.
  down.button.windowID = SDL_GetWindowID(window);
  input::FeedSdlEvent(input, down);
  input.Sample();
  EXPECT_EQ(input.ScreenSize(), glm::vec2(640, 480));
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(10, 480));  // the window's top edge
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(SdlInputFeed, GamepadHotPlug) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  InputState input;
  // Plays one frame: empties SDL's queue into the input, then samples.
  auto drain = [&input] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) input::FeedSdlEvent(input, e);
    input.Sample();
  };
  // Clears whatever starting the subsystem queued. A real controller plugged into the machine
  // would fail the check that follows.
  drain();
  ASSERT_TRUE(input.Pads().empty());

  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  drain();
  ASSERT_EQ(input.Pads().size(), 1u);

  // Pads() holds SDL instance ids, while attach and detach use the device index; the two are not
  // interchangeable.
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(input.Pads()[0]);
  ASSERT_NE(stick, nullptr);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // SDL: up is negative
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  // Has SDL pick up the values set on the virtual pad, so that the drain finds them as events.
  SDL_JoystickUpdate();
  drain();
  EXPECT_EQ(input.GetAxis("Vertical"), 1.0f);
  EXPECT_TRUE(input.GetButtonDown("Submit"));

  // pulled out mid-flight: the stick lets go
  SDL_JoystickDetachVirtual(device);
  drain();
  EXPECT_TRUE(input.Pads().empty());
  EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace sky
