// Feeds arbitrary bytes to the preferences reader as the file on disk. A file it takes must write and read back
// to the same values; a damaged one is set aside and replaced by empty preferences, never a crash.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/Log.h"
#include "platform/base/Prefs.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    sky::Log::SetPrinting(false);
    return std::filesystem::temp_directory_path() / ("skyhook-fuzz-prefs-" + std::to_string(::getpid()));
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A fresh folder for each input, gone again when the input is done (libFuzzer may end without destructors).
  const auto file = Folder() / "prefs.txt";
  std::filesystem::create_directories(Folder());
  struct Cleanup {
    ~Cleanup() {
      std::error_code ec;
      std::filesystem::remove_all(Folder(), ec);
    }
  } cleanup;
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  sky::Prefs prefs;
  prefs.Open(file);
  if (!std::filesystem::exists(file)) return 0;  // refused and set aside
  // Taken: write it out again (a change forces the write) and read it back; every value must be the same.
  prefs.SetString("fuzz.marker", "x");
  if (!prefs.Save()) std::abort();
  sky::Prefs back;
  back.Open(file);
  if (!std::filesystem::exists(file) || back.GetString("fuzz.marker") != "x") std::abort();
  back.Delete("fuzz.marker");
  prefs.Delete("fuzz.marker");
  if (!back.SameValues(prefs)) std::abort();
  return 0;
}
