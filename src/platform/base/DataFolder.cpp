/*
 * Picks the data folder from an override, then the environment, then the working directory; only
 * Resolve touches the disk.
 */
#include "platform/base/DataFolder.h"

#include <cstdlib>
#include <system_error>

namespace sky {

std::filesystem::path DataFolder::Default() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty or relative XDG_DATA_HOME counts as unset, so the result never depends on the working
  // directory here.
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "skyhook";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "skyhook";
  return std::filesystem::current_path() / "skyhook-data";
}

std::filesystem::path DataFolder::Resolve(const std::optional<std::filesystem::path>& overridePath,
                                          std::string* error) {
  auto folder = overridePath ? *overridePath : Default();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The folder is returned even after a failure, so `error` is the caller's only sign of it.
  if (ec && error) *error = "cannot create data folder '" + folder.string() + "': " + ec.message();
  return folder;
}

}  // namespace sky
