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
  // One side of a pad axis (a stick pushed one way, as the player's bindings give it): reads `direction` times
  // the travel on the side `sign` names, 0 on the other side.
  struct HalfAxis {
    PadAxis axis;
    int sign;
    float direction;
  };
  std::vector<HalfAxis> padHalfAxes;
  bool invert = false;             // the whole axis (devices and on-screen controls) reads the other way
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

// The desktop layout: the default bindings (Bindings::Defaults) plus "Submit" (Return, pad A) and "Cancel"
// (Escape, pad B).
InputMap DefaultInputMap();

// Applies a dead zone to a value in -1..1: zero inside it, rescaled so the edge of the zone reads 0 and full
// travel still reads 1.
float ApplyDeadZone(float value, float deadZone);

}  // namespace sky
