// A fresh folder for one test's save and preferences, removed with all it holds when it goes. Named by a prefix,
// the process and the test (parameterised names flattened), so parallel runs never share one. Declare it before
// the Sim that writes into it: members go in reverse order, so the game is gone before its folder is.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace sky::test {

// A test name as one folder name (parameterised names hold slashes).
inline std::string Flat(std::string name) {
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

struct ScratchFolder {
  std::filesystem::path path;

  explicit ScratchFolder(std::string_view prefix)
      : path(std::filesystem::temp_directory_path() /
             (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" +
              Flat(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~ScratchFolder() {
    std::error_code ignored;  // a test that already failed must not end in an exception here
    std::filesystem::remove_all(path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
};

}  // namespace sky::test
