// What the service tests share: a fresh folder per use (named after the process, so parallel runs never
// meet), removed afterwards, and a Sim over it with no content.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "support/Sim.h"

namespace sky {

class TempDir {
 public:
  explicit TempDir(const char* what) {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            (std::string("skyhook-") + what + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::unique_ptr<Sim> SimIn(const std::filesystem::path& dir) {
  SimOptions o;
  o.useContent = false;
  o.dataDir = dir;
  return std::make_unique<Sim>(o);
}

}  // namespace sky
