// The command line of the content tools that take one folder: `tool <folder>` or `tool --help`.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

namespace sky::tools {

// Returns the folder named on the command line. Otherwise prints the usage and sets `exitCode`: 0 after
// --help or -h (on stdout), 2 for anything else (on stderr). An option is never taken for a folder name.
inline std::optional<std::filesystem::path> FolderArgument(int argc, char** argv, const char* usage, int& exitCode) {
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fputs(usage, stdout);
    exitCode = 0;
    return std::nullopt;
  }
  if (argc != 2 || argv[1][0] == '-') {
    std::fputs(usage, stderr);
    exitCode = 2;
    return std::nullopt;
  }
  return std::filesystem::path(argv[1]);
}

}  // namespace sky::tools
