// A fresh folder under the system's temporary directory for one test, removed afterwards.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>

namespace sky::test {

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("skyhook-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Makes writes into `folder` fail: read-only, or (for a user the permission bits do not stop) no folder at all
// but a plain file in its place.
inline void MakeUnwritable(const std::filesystem::path& folder) {
  std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (::access(folder.c_str(), W_OK) == 0) {
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    std::filesystem::rename(folder, std::filesystem::path(folder.string() + ".moved"));
    std::filesystem::create_directories(folder.parent_path());
    std::FILE* f = std::fopen(folder.c_str(), "w");
    if (f) std::fclose(f);
  }
}

}  // namespace sky::test
