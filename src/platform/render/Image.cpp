#include "platform/render/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace sky::render {

Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4, 0) {}

bool Image::LoadPng(const std::filesystem::path& path, Image& out, std::string* error) {
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
  if (!data) {
    if (error) *error = "cannot read picture " + path.string() + ": " + stbi_failure_reason();
    return false;
  }
  out = Image(w, h);
  std::memcpy(out.pixels_.data(), data, out.pixels_.size());
  stbi_image_free(data);
  return true;
}

bool Image::SavePng(const std::filesystem::path& path, std::string* error) const {
  if (Empty()) {
    if (error) *error = "cannot write " + path.string() + ": the picture is empty";
    return false;
  }
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (!stbi_write_png(path.string().c_str(), width_, height_, 4, pixels_.data(), width_ * 4)) {
    if (error) *error = "cannot write picture " + path.string();
    return false;
  }
  return true;
}

ImageComparison CompareImages(const Image& expected, const Image& actual, int channelTolerance) {
  ImageComparison result;
  result.sameSize = expected.Width() == actual.Width() && expected.Height() == actual.Height();
  if (!result.sameSize || expected.Empty()) return result;
  result.diff = Image(expected.Width(), expected.Height());
  double sum = 0;
  for (int y = 0; y < expected.Height(); ++y) {
    for (int x = 0; x < expected.Width(); ++x) {
      const std::uint8_t* e = expected.Pixel(x, y);
      const std::uint8_t* a = actual.Pixel(x, y);
      int worst = 0;
      for (int c = 0; c < 4; ++c) {
        int d = std::abs(int(e[c]) - int(a[c]));
        worst = std::max(worst, d);
        sum += d;
      }
      result.maxChannelDelta = std::max(result.maxChannelDelta, worst);
      std::uint8_t* out = result.diff.Pixel(x, y);
      if (worst > channelTolerance) {
        ++result.differentPixels;
        out[0] = 255, out[1] = 0, out[2] = 0;
      } else {
        out[0] = e[0] / 4, out[1] = e[1] / 4, out[2] = e[2] / 4;
      }
      out[3] = 255;
    }
  }
  const double pixels = double(expected.Width()) * expected.Height();
  result.meanChannelDelta = sum / (pixels * 4);
  result.differentFraction = result.differentPixels / pixels;
  return result;
}

}  // namespace sky::render
