// An 8-bit RGBA picture in memory, top row first: what the renderer reads back, what PNG files load into and
// what the golden-picture tests compare. Used by tests, the screenshot front end and the content tools.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sky::render {

class Image {
 public:
  Image() = default;
  Image(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return pixels_.empty(); }
  std::uint8_t* Data() { return pixels_.data(); }
  const std::uint8_t* Data() const { return pixels_.data(); }
  std::uint8_t* Pixel(int x, int y) { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }
  const std::uint8_t* Pixel(int x, int y) const { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }

  // The largest picture read: 16384 on a side, 64 M pixels, a 256 MB file (the game's maps and atlases are far
  // smaller).
  static constexpr int kMaxSide = 16384;
  static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;
  static constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;

  // Both return false and fill `error` (with the path and the reason) when the file cannot be read or written.
  static bool LoadPng(const std::filesystem::path& path, Image& out, std::string* error);
  bool SavePng(const std::filesystem::path& path, std::string* error) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

// How far two pictures differ: a pixel counts as different when any channel is off by more than the
// tolerance; `diff` shows such pixels in red over a dimmed copy of the expected picture.
struct ImageComparison {
  bool sameSize = false;
  int maxChannelDelta = 0;
  double meanChannelDelta = 0;
  int differentPixels = 0;
  double differentFraction = 0;
  Image diff;
};
ImageComparison CompareImages(const Image& expected, const Image& actual, int channelTolerance);

}  // namespace sky::render
