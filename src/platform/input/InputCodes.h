// The device codes the input map binds to names: keyboard keys (by physical position), gamepad axes and buttons.
// Used by InputMap, InputState and the SDL event feed; game code reads names, never these codes.
#pragma once

#include <cstddef>

namespace sky {

// Physical keys (a US layout names them), so WASD stays where it is on any keyboard layout.
enum class Key : int {
  Unknown = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Space, Return, Escape, Tab, Backspace,
  Left, Right, Up, Down, PageUp, PageDown, Home, End,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  Count
};
inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

// Gamepad axes. Sticks read -1..1 with positive right and up; triggers read 0..1.
enum class PadAxis : int { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
inline constexpr std::size_t kPadAxisCount = static_cast<std::size_t>(PadAxis::Count);

// Gamepad buttons, in the usual Xbox-style layout.
enum class PadButton : int {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight, Count
};
inline constexpr std::size_t kPadButtonCount = static_cast<std::size_t>(PadButton::Count);

// Mouse buttons as the pointer events number them.
enum class MouseButton : int { Left = 0, Right = 1, Middle = 2, Count = 3 };
inline constexpr std::size_t kMouseButtonCount = 3;

}  // namespace sky
