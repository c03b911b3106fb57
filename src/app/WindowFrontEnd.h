// The desktop front end: an SDL2 window with an OpenGL ES 3 context (resizable, high-DPI aware, F11 or
// Alt+Enter toggles full screen), frames paced to the target rate (vsync where the driver has it), SDL events
// fed to the input system, and focus changes sent to the game's focus hooks as a phone would.
#pragma once

#include <cstdint>

namespace sky {
class Engine;
}

namespace sky::app {

struct WindowOptions {
  int width = 1280, height = 720;  // logical size; the drawable may be larger on high-DPI screens
  bool fullscreen = false;
  int targetFps = 60;
  std::uint64_t frames = 0;        // 0: until the window closes or the game quits
  int quality = -1;                // -1: the render system's level
};

// True when a display server can be reached (an X11 or Wayland display is named).
bool DisplayAvailable();

enum class WindowResult { Closed, NoWindow };
// Runs the game in a window until it closes. NoWindow (logged) when SDL cannot open one: the caller then
// runs offscreen instead.
WindowResult RunWindow(Engine& engine, const WindowOptions& options);

}  // namespace sky::app
