/*
 * Reads PNG files into RGBA pictures, writes them back and measures how far two pictures differ.
 * Loading runs in stages, each able to end it with a reason: the file is read up to a size limit,
 * its chunks are walked, then stb decodes it. The output picture is assigned only after the decode
 * succeeds, so a failed load leaves the caller's picture as it was.
 */
#include "platform/render/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace sky::render {

Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4, 0) {}

namespace {

// PNG numbers have their highest byte first: 00 00 01 00 gives 256. Each byte is widened before
// its shift, so a high first byte cannot overflow a signed int.
std::uint32_t BigEndian32(const unsigned char* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
}

// The file's chunks checked before the decoder sees them: each chunk fits in the file, and the header's size is
// within the limits. A damaged file must not make the decoder ask for gigabytes (a chunk may claim any length).
std::string PngProblem(const std::vector<unsigned char>& bytes) {
  static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The signature takes 8 bytes and the whole header chunk 25 (length 4, type 4, data 13, checksum
  // 4), so the width and height read below lie inside the buffer.
  if (bytes.size() < 8 + 25 || std::memcmp(bytes.data(), kSignature, 8) != 0) return "not a PNG file";
  std::size_t at = 8;
  bool first = true;
  while (at + 12 <= bytes.size()) {
    const std::uint32_t length = BigEndian32(&bytes[at]);
    const unsigned char* type = &bytes[at + 4];
    // The loop condition leaves at least 12 bytes, so this subtraction cannot wrap, whereas adding
    // a huge length to the position might on a 32-bit size_t.
    if (length > bytes.size() - at - 12) return "a chunk runs past the end of the file";
    if (first) {
      if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return "the file does not start with its header";
      const std::uint32_t w = BigEndian32(&bytes[at + 8]), h = BigEndian32(&bytes[at + 12]);
      // Both limits apply: 16384 x 4096 is exactly the pixel limit and passes, 16384 x 4097 does
      // not.
      if (w == 0 || h == 0 || w > Image::kMaxSide || h > Image::kMaxSide ||
          static_cast<std::int64_t>(w) * h > Image::kMaxPixels)
        return std::to_string(w) + "x" + std::to_string(h) + " is larger than a picture may be";
      first = false;
    }
    if (std::memcmp(type, "IEND", 4) == 0) return {};
    at += 12 + length;
  }
  return "the file ends before its end chunk";
}

}  // namespace

bool Image::LoadPng(const std::filesystem::path& path, Image& out, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "cannot read picture " + path.string() + ": " + why;
    return false;
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot open the file");
  std::vector<unsigned char> bytes;
  char buffer[65536];
  // The last, short read fails but still delivers bytes, hence the gcount test: 100000 bytes
  // arrive as 65536 and then 34464.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    if (bytes.size() > kMaxFileBytes) return fail("the file is larger than a picture may be");
  }
  if (std::string problem = PngProblem(bytes); !problem.empty()) return fail(problem);
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb deliver four channels whatever the file holds, so the data is exactly as
  // long as the new picture's pixels. The file size limit keeps the cast to int in range.
  unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) return fail(stbi_failure_reason());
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
  // An error here is not reported; without the folder the write below fails and gives the message.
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
  // Pictures of different sizes return zero figures and no diff, so callers must look at sameSize
  // first. Leaving on empty pictures also avoids dividing by zero pixels below.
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
      // A delta equal to the tolerance still passes: with 2, a pixel off by 2 is dimmed and one
      // off by 3 is red.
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
  // The mean runs over all four channels: a single channel off by 8 in a 2 x 2 picture gives 8 /
  // 16 = 0.5.
  result.meanChannelDelta = sum / (pixels * 4);
  result.differentFraction = result.differentPixels / pixels;
  return result;
}

}  // namespace sky::render
