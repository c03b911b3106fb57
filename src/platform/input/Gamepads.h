// What the desktop knows about the connected gamepads: SDL's name and GUID for each (the GUID is how SDL's
// controller mapping database, built into SDL, recognises a model), and the player's own mapping file.
// Empty, and harmless, when SDL's game-controller subsystem is not running (headless runs, tests).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sky::input {

struct GamepadInfo {
  std::string name;
  std::string guid;
  bool mapped = false;  // SDL knows its layout (a game controller); unmapped joysticks are not used
};

std::vector<GamepadInfo> ConnectedGamepads();

// Adds the mappings of `file` (SDL's controller mapping format, one model per line) when it exists; logs how
// many. For pads SDL's own database does not know.
void LoadUserGamepadMappings(const std::filesystem::path& file);

}  // namespace sky::input
