// The per-user data folder where the save file and the preferences live. XDG data home on Linux
// ($XDG_DATA_HOME/skyhook, else ~/.local/share/skyhook); the program's --data-dir overrides it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sky {

class DataFolder {
 public:
  // Picks the folder (override first, then XDG) and creates it. Returns an error text when it cannot.
  static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& overridePath, std::string* error);
  // The XDG choice alone, without creating anything.
  static std::filesystem::path Default();
};

}  // namespace sky
