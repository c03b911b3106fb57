// The demo a machine without a display plays when started without options: the first level through the
// menu, flown by the objective pilot, headless on the virtual clock, with a picture of the completion screen.
#pragma once

#include <filesystem>
#include <ostream>

namespace sky {
class Engine;
}

namespace sky::app {

// Plays level 1.1 and writes the completion screen as a PNG to `picture`. Returns the exit status: the
// level QA's (0 completed, 3 failed, 1 when the game could not be played or the picture not written).
int RunDemo(Engine& engine, const std::filesystem::path& picture, int width, int height, std::ostream& out);

}  // namespace sky::app
