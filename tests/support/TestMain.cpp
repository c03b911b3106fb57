// The main of every test binary. It sets the headless device choices before any test opens a device, so a test
// run never depends on the caller's environment (values already set by the caller win).
#include <cstdlib>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::setenv("EGL_PLATFORM", "surfaceless", 0);  // EGL without a display
  ::setenv("ALSOFT_DRIVERS", "null", 0);       // OpenAL without a sound card
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
