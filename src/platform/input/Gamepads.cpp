/*
 * Lists the joysticks SDL can see and feeds it the player's own mapping file, which can turn a
 * joystick listed as unmapped into a mapped one.
 */
#include "platform/input/Gamepads.h"

#include <SDL.h>

#include "platform/base/Log.h"

namespace sky::input {

std::vector<GamepadInfo> ConnectedGamepads() {
  std::vector<GamepadInfo> pads;
  if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return pads;
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    GamepadInfo info;
    char guid[64] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(i), guid, sizeof guid);
    info.guid = guid;
    info.mapped = SDL_IsGameController(i) == SDL_TRUE;
    // SDL may have no name and return null, which a std::string must not be built from, hence the
    // fallback below.
    const char* name = info.mapped ? SDL_GameControllerNameForIndex(i) : SDL_JoystickNameForIndex(i);
    info.name = name ? name : "Gamepad";
    pads.push_back(std::move(info));
  }
  return pads;
}

void LoadUserGamepadMappings(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return;
  const int added = SDL_GameControllerAddMappingsFromFile(file.string().c_str());
  // A negative result is a failure; zero is not, and is logged as 0 mappings.
  if (added < 0) {
    Log::Warn("gamepads: {} cannot be read as controller mappings: {}", file.string(), SDL_GetError());
  } else {
    Log::Info("gamepads: {} mapping(s) from {}", added, file.string());
  }
}

}  // namespace sky::input
