// The main of every test binary. It sets the headless device choices before any test opens a device, so a test
// run never depends on the caller's environment (values already set by the caller win).
#include <cstdlib>
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::setenv("EGL_PLATFORM", "surfaceless", 0);  // EGL without a display
  ::setenv("ALSOFT_DRIVERS", "null", 0);       // OpenAL without a sound card
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Scratch files go under this build tree, so checkouts testing at the same time never share a fixed name.
  std::error_code ec;
  std::filesystem::create_directories(SKYHOOK_TEST_TMP, ec);
  if (!ec) ::setenv("TMPDIR", SKYHOOK_TEST_TMP, 1);
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
