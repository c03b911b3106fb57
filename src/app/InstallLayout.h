// Where an installed game finds its content: <prefix>/share/skyhook/content beside <prefix>/bin/skyhook, so the
// program runs from any folder and any prefix. A program run from its build tree uses the repository's content.
#pragma once

#include <filesystem>

namespace sky::app {

// The content folder when no --content-dir is given.
std::filesystem::path DefaultContentDir();

// The same rule for a program at `executable` with the build tree's content at `builtWith` (tests).
std::filesystem::path ContentDirFor(const std::filesystem::path& executable, const std::filesystem::path& builtWith);

}  // namespace sky::app
