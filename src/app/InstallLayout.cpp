#include "app/InstallLayout.h"

#include <system_error>

namespace sky::app {

std::filesystem::path ContentDirFor(const std::filesystem::path& executable, const std::filesystem::path& builtWith) {
  std::error_code ec;
  const std::filesystem::path installed = executable.parent_path().parent_path() / SKYHOOK_INSTALL_CONTENT_DIR;
  // Scenes mark a content folder; a stray empty folder of that name does not count.
  if (!executable.empty() && std::filesystem::is_directory(installed / "scenes", ec)) return installed;
  return builtWith;
}

std::filesystem::path DefaultContentDir() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ContentDirFor(ec ? std::filesystem::path() : self, SKYHOOK_CONTENT_DIR);
}

}  // namespace sky::app
