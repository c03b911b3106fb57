/*
 * Each SDL event is switched on its type, translated into the engine's own keys, buttons, axes and
 * bottom-left positions, and handed straight to InputState, which holds the resulting state;
 * nothing is kept here between events. Mouse and finger positions first bring the screen size up
 * to date, because the flip of y depends on it. Gamepads are known to InputState by SDL's joystick
 * instance id, from opening through axis and button events to removal. The InputSystem overloads
 * only fetch the state and forward to the InputState ones.
 */
#include "platform/input/SdlInputFeed.h"

#include <SDL.h>

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"

namespace sky::input {
namespace {

// Letters, 1 to 9 and F1 to F12 are mapped by offset, so Key must keep each of those runs
// contiguous and in SDL's order: SDL_SCANCODE_C is 2 past SDL_SCANCODE_A and becomes Key::A + 2.
// Scancodes name physical key positions, so the result does not change with the keyboard layout.
Key KeyFromScancode(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  }
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
  }
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
  }
  switch (code) {
    // SDL numbers 0 after 9, so it cannot share the offset from Num1 used above.
    case SDL_SCANCODE_0: return Key::Num0;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN: return Key::Return;
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_AC_BACK: return Key::Escape;  // a phone's back key
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_PAGEUP: return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    // Unmapped keys still reach KeyDown and KeyUp, as Key::Unknown.
    default: return Key::Unknown;
  }
}

// Converts by number alone. When the button lies past the end of our enum it returns false and
// leaves `out` unset, so the caller must check the result before using it.
bool PadButtonFromSdl(Uint8 button, PadButton& out) {
  // Our enum follows SDL's order for the buttons both know.
  if (button >= static_cast<Uint8>(kPadButtonCount)) return false;
  out = static_cast<PadButton>(button);
  return true;
}

float PadAxisValue(PadAxis axis, Sint16 raw) {
  // Sint16 reaches -32768, which divides to slightly below -1, so the clamp is needed to keep the
  // range exact. A stick pulled fully down reads 32767, gives 1 here and leaves as -1 after the
  // flip.
  float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  // SDL's sticks read positive downwards; ours read positive up.
  if (axis == PadAxis::LeftY || axis == PadAxis::RightY) v = -v;
  return v;
}

// SDL's window coordinates have their origin top-left; ours bottom-left.
glm::vec2 FromWindow(const InputState& input, int x, int y) {
  // On a screen 720 high, a y of 20 becomes 700.
  return {static_cast<float>(x), input.ScreenSize().y - static_cast<float>(y)};
}

// SDL gives finger positions as fractions of the window from its top-left corner, so they are
// scaled as well as flipped: (0.25, 0.25) on a 1280 x 720 screen becomes (320, 540).
glm::vec2 FromFinger(const InputState& input, float x, float y) {
  const glm::vec2 size = input.ScreenSize();
  return {x * size.x, (1.0f - y) * size.y};
}

MouseButton MouseFromSdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    default: return MouseButton::Count;
  }
}

// Pointer positions are flipped against the window's height, so the size must be right from the first event,
// not only after the window first changes size.
void FollowWindowSize(InputState& input, Uint32 windowId) {
  // Without a window id, or when SDL no longer knows the window, the size already held in `input`
  // stays as it is.
  SDL_Window* window = windowId != 0 ? SDL_GetWindowFromID(windowId) : nullptr;
  if (window == nullptr) return;
  int w = 0, h = 0;
  // This size is in the same units as SDL's mouse positions, which on high-DPI displays can differ
  // from the drawable's pixels.
  SDL_GetWindowSize(window, &w, &h);
  const glm::vec2 size(static_cast<float>(w), static_cast<float>(h));
  if (w > 0 && h > 0 && size != input.ScreenSize()) input.SetScreenSize(size);
}

// `deviceIndex` is a place in SDL's present device list and can shift as pads come and go.
// InputState is given the instance id instead, which stays with the pad while it is connected and
// is what later events carry.
void OpenGamepad(InputState& input, int deviceIndex) {
  char guid[64] = {};
  SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(deviceIndex), guid, sizeof guid);
  if (!SDL_IsGameController(deviceIndex)) {
    const char* name = SDL_JoystickNameForIndex(deviceIndex);
    Log::Warn("gamepad '{}' (GUID {}) is not in SDL's controller database; add its mapping to "
              "gamecontrollerdb.txt in the data folder or to SDL_GAMECONTROLLERCONFIG", name ? name : "?", guid);
    return;
  }
  // Already open (start-up sends an added event for pads opened before): SDL would count a second reference.
  if (SDL_GameController* open = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(deviceIndex))) {
    // PadAdded is called for an open pad too, so it can arrive more than once with the same id.
    input.PadAdded(static_cast<int>(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open))));
    return;
  }
  // Takes the reference that the removed event gives back by closing the pad. If opening fails,
  // the pad is left out and PadAdded is not called.
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (pad == nullptr) return;
  const char* name = SDL_GameControllerName(pad);
  Log::Info("gamepad '{}' connected (GUID {})", name ? name : "?", guid);
  input.PadAdded(static_cast<int>(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))));
}

}  // namespace

// Matches the press and the release alike, so both halves are dropped. The modifiers are those
// held at the moment of the event: if Alt is let go first, the Enter release counts as an ordinary
// key.
bool IsFullScreenToggle(const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
  const SDL_Scancode code = event.key.keysym.scancode;
  return code == SDL_SCANCODE_F11 ||
         ((code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT));
}

// Events that are recognised but dropped, such as key repeats and unknown pad buttons, still
// return true. Window events return false even when their size or focus change is used here, which
// leaves them to the caller as well.
bool FeedSdlEvent(InputState& input, const SDL_Event& event) {
  if (IsFullScreenToggle(event)) return false;
  switch (event.type) {
    case SDL_KEYDOWN:
      // SDL keeps sending key-down events while a key is held; only the first is a press.
      if (event.key.repeat == 0) input.KeyDown(KeyFromScancode(event.key.keysym.scancode));
      return true;
    case SDL_KEYUP:
      input.KeyUp(KeyFromScancode(event.key.keysym.scancode));
      return true;

    // SDL also makes mouse events out of fingers and fingers out of the mouse; each is taken once, from its source.
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
      // Must come before FromWindow, which flips y with the height set here.
      FollowWindowSize(input, event.motion.windowID);
      input.MouseMoved(FromWindow(input, event.motion.x, event.motion.y));
      return true;
    case SDL_MOUSEWHEEL:
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
      // SDL marks the wheel as flipped under natural scrolling; negating undoes that, so one
      // physical turn has the same sign under either setting. preciseY keeps fractions of a notch.
      input.MouseWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY : event.wheel.preciseY);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return true;
      FollowWindowSize(input, event.button.windowID);
      const MouseButton button = MouseFromSdl(event.button.button);
      const glm::vec2 position = FromWindow(input, event.button.x, event.button.y);
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        input.MouseButtonDown(button, position);
      } else {
        input.MouseButtonUp(button, position);
      }
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
      FollowWindowSize(input, event.tfinger.windowID);
      // Finger ids are only unique per touch device, so the device goes into the id as well.
      const std::int64_t id = static_cast<std::int64_t>((static_cast<std::uint64_t>(event.tfinger.touchId) << 32) ^
                                                        static_cast<std::uint64_t>(event.tfinger.fingerId));
      const glm::vec2 position = FromFinger(input, event.tfinger.x, event.tfinger.y);
      if (event.type == SDL_FINGERDOWN) input.TouchDown(id, position);
      if (event.type == SDL_FINGERMOTION) input.TouchMoved(id, position);
      if (event.type == SDL_FINGERUP) input.TouchUp(id, position);
      return true;
    }

    case SDL_CONTROLLERDEVICEADDED:
      // In this event `which` is a device index, not an instance id as in the other controller
      // events.
      OpenGamepad(input, event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      // `which` is the instance id here; the handle is found again from it rather than kept.
      if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which)) SDL_GameControllerClose(pad);
      // Sent even when SDL has no open handle for the id.
      input.PadRemoved(event.cdevice.which);
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      // Checked before the cast, so axis numbers beyond PadAxis are dropped.
      if (event.caxis.axis >= kPadAxisCount) return true;
      const auto axis = static_cast<PadAxis>(event.caxis.axis);
      input.PadAxisMoved(event.caxis.which, axis, PadAxisValue(axis, event.caxis.value));
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      PadButton button;
      if (!PadButtonFromSdl(event.cbutton.button, button)) return true;
      if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        input.PadButtonDown(event.cbutton.which, button);
      } else {
        input.PadButtonUp(event.cbutton.which, button);
      }
      return true;
    }

    case SDL_WINDOWEVENT:
      // SDL may send both events for one resize; taking both only sets the same size twice.
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED) {
        input.SetScreenSize({static_cast<float>(event.window.data1), static_cast<float>(event.window.data2)});
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        input.ReleaseAll();  // keys let go while another window has focus would otherwise stick
      }
      return false;
    default:
      return false;
  }
}

bool FeedSdlEvent(InputSystem& input, const SDL_Event& event) { return FeedSdlEvent(input.State(), event); }

void OpenConnectedGamepads(InputSystem& input) { OpenConnectedGamepads(input.State()); }

void OpenConnectedGamepads(InputState& input) {
  // A failure gives a negative count, and the loop then does not run. The count includes joysticks
  // without a controller mapping, which OpenGamepad logs and skips.
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) OpenGamepad(input, i);
}

}  // namespace sky::input
