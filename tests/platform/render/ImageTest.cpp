// Picture comparison as the golden tests use it, and PNG files both ways.
#include "platform/render/Image.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sky::render {
namespace {

Image Filled(int w, int h, std::uint8_t value) {
  Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = image.Pixel(x, y);
      p[0] = p[1] = p[2] = value;
      p[3] = 255;
    }
  return image;
}

TEST(ImageTest, ComparisonCountsPixelsBeyondTheTolerance) {
  const Image expected = Filled(10, 10, 100);
  Image actual = Filled(10, 10, 100);
  actual.Pixel(3, 4)[1] = 110;  // within a tolerance of 16
  actual.Pixel(5, 5)[0] = 140;  // beyond it
  const ImageComparison c = CompareImages(expected, actual, 16);
  ASSERT_TRUE(c.sameSize);
  EXPECT_EQ(c.differentPixels, 1);
  EXPECT_EQ(c.maxChannelDelta, 40);
  EXPECT_DOUBLE_EQ(c.differentFraction, 0.01);
  EXPECT_EQ(c.diff.Pixel(5, 5)[0], 255);  // marked red
  EXPECT_FALSE(CompareImages(expected, Filled(10, 9, 100), 16).sameSize);
}

TEST(ImageTest, PngRoundTripAndReadErrors) {
  Image original = Filled(7, 3, 20);
  original.Pixel(6, 2)[2] = 250;
  const auto path = std::filesystem::temp_directory_path() / "skyhook_image_test.png";
  std::string error;
  ASSERT_TRUE(original.SavePng(path, &error)) << error;
  Image loaded;
  ASSERT_TRUE(Image::LoadPng(path, loaded, &error)) << error;
  std::filesystem::remove(path);
  EXPECT_EQ(CompareImages(original, loaded, 0).differentPixels, 0);
  EXPECT_FALSE(Image::LoadPng(path, loaded, &error));
  EXPECT_NE(error.find("skyhook_image_test.png"), std::string::npos);
  EXPECT_FALSE(Image().SavePng(path, &error));
}

}  // namespace
}  // namespace sky::render

namespace sky::render {
namespace {

// Inputs the fuzzer once broke the reader with (a header asking for 2 GB of pixels): refused by their size.
TEST(ImageTest, PastFuzzFindingsAreRefusedCleanly) {
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(SKYHOOK_TEST_DATA) / "fuzz/png")) {
    SCOPED_TRACE(e.path().filename().string());
    Image image;
    std::string error;
    EXPECT_FALSE(Image::LoadPng(e.path(), image, &error));
    EXPECT_NE(error.find(e.path().filename().string()), std::string::npos) << error;
    ++files;
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace sky::render
