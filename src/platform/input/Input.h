// What game code reads input through: the current engine's named axes and buttons, touches and mouse, as
// static functions ("Horizontal", "throttle", ...). Valid during a frame; everything reads 0/false when no
// engine is running.
#pragma once

#include <span>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/input/InputCodes.h"
#include "platform/input/Touch.h"

namespace sky {

class InputSystem;

class Input {
 public:
  static float GetAxis(std::string_view name);
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static glm::vec2 MousePosition();
  static float MouseWheel();  // notches this frame, positive scrolling up / away
  static int TouchCount();
  static Touch GetTouch(int index);  // a default touch when out of range
  static std::span<const Touch> Touches();
  static glm::vec2 ScreenSize();

  // The current engine's input system, or null when no engine is running.
  static InputSystem* System();
};

}  // namespace sky
