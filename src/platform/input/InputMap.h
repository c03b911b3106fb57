// The table that turns keys and gamepad controls into the named axes and buttons game code reads
// ("Horizontal", "throttle", ...). Owned by InputState; DefaultInputMap() is the desktop layout.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputCodes.h"

namespace sky {

// One named axis. Every source gives a value in -1..1; the axis reads the one furthest from zero.
struct AxisBinding {
  std::string name;
  std::vector<Key> positiveKeys;   // held: +1 (with a negative key also held: 0)
  std::vector<Key> negativeKeys;   // held: -1
  std::vector<PadButton> positiveButtons;
  std::vector<PadButton> negativeButtons;
  std::vector<PadAxis> padAxes;    // analogue, positive right/up/pressed
  float deadZone = 0.2f;           // of the pad axes, fraction of full travel (0..0.95); rescaled outside it
};

// One named button: held while any of its keys or gamepad buttons is held.
struct ButtonBinding {
  std::string name;
  std::vector<Key> keys;
  std::vector<PadButton> padButtons;
};

struct InputMap {
  std::vector<AxisBinding> axes;
  std::vector<ButtonBinding> buttons;

  const AxisBinding* FindAxis(std::string_view name) const;
  const ButtonBinding* FindButton(std::string_view name) const;
};

// Keyboard: WASD or the arrows steer, Space/E raises and Shift/Q lowers the power; gamepad: left stick steers,
// right trigger or right shoulder raises, left trigger or left shoulder lowers. Buttons "Submit" (Return, A),
// "Cancel" (Escape, B), "Pause" (P, Start), "Fire1" (F, X).
InputMap DefaultInputMap();

// Applies a dead zone to a value in -1..1: zero inside it, rescaled so the edge of the zone reads 0 and full
// travel still reads 1.
float ApplyDeadZone(float value, float deadZone);

}  // namespace sky
