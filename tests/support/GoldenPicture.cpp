/*
 * Either rewrites a golden picture or compares against it, depending on the environment. The
 * ASSERT and SKIP macros return from this function only, so a caller's later statements still run.
 */
#include "support/GoldenPicture.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace sky::golden {

void ExpectMatchesGolden(const render::Image& actual, const std::filesystem::path& golden,
                         const std::filesystem::path& outputDir) {
  std::string error;
  // Only the variable's presence counts, so even a value of 0 rewrites.
  if (std::getenv("SKYHOOK_UPDATE_GOLDENS")) {
    std::filesystem::create_directories(golden.parent_path());
    ASSERT_TRUE(actual.SavePng(golden, &error)) << error;
    GTEST_SKIP() << "rewrote " << golden.filename();
  }
  render::Image expected;
  ASSERT_TRUE(render::Image::LoadPng(golden, expected, &error)) << error;
  const render::ImageComparison cmp = render::CompareImages(expected, actual, 24);
  ASSERT_TRUE(cmp.sameSize) << golden.filename();
  // For 20000 pixels, 200 off still pass and 201 fail.
  if (cmp.differentFraction > 0.01) {
    const std::string stem = golden.stem().string();
    const auto diff = outputDir / (stem + ".diff.png");
    actual.SavePng(outputDir / (stem + ".actual.png"), nullptr);
    cmp.diff.SavePng(diff, nullptr);
    ADD_FAILURE() << stem << ": " << cmp.differentPixels << " pixels differ (max channel delta "
                  << cmp.maxChannelDelta << "); see " << diff;
  }
}

}  // namespace sky::golden
