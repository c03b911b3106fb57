/*
 * Encodes 16-bit grey samples as a PNG built wholly in memory, then writes it out in one call.
 * WriteGrey16Png lays out the scanlines, StoredZlib wraps them in a zlib stream, and PutChunk
 * frames each part with its length and checksum. PNG fields go high byte first, but deflate block
 * lengths go low byte first.
 */
#include "PngWriter.h"

#include <array>
#include <fstream>

namespace sky::terrain {
namespace {

using Bytes = std::vector<std::uint8_t>;

void PutU32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

std::uint32_t Crc32(const std::uint8_t* data, size_t size) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xffffffffu;
  for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

void PutChunk(Bytes& out, const char type[4], const Bytes& data) {
  PutU32(out, std::uint32_t(data.size()));
  // Taken after the length field, because the CRC covers only the type and the data.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutU32(out, Crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored (uncompressed) deflate blocks.
Bytes StoredZlib(const Bytes& raw) {
  Bytes z{0x78, 0x01};
  size_t pos = 0;
  // Runs at least once, so empty input still gets a final block.
  do {
    // A stored block's length field has 16 bits: 100000 bytes become blocks of 65535 and 34465.
    const size_t len = std::min<size_t>(65535, raw.size() - pos);
    const bool last = pos + len == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(std::uint8_t(len));
    z.push_back(std::uint8_t(len >> 8));
    // Deflate requires the length's complement after it; decoders reject a mismatch.
    z.push_back(std::uint8_t(~len));
    z.push_back(std::uint8_t(~len >> 8));
    z.insert(z.end(), raw.begin() + std::ptrdiff_t(pos), raw.begin() + std::ptrdiff_t(pos + len));
    pos += len;
  } while (pos < raw.size());
  // Adler-32 of the raw bytes, without block headers; a single byte 5 gives a = 6, b = 6.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutU32(z, (b << 16) | a);
  return z;
}

}  // namespace

bool WriteGrey16Png(const std::filesystem::path& path, int width, int height, const std::vector<std::uint16_t>& samples,
                    std::string* error) {
  // The sign tests come first, so the casts to size_t never see a negative size.
  if (width <= 0 || height <= 0 || samples.size() != size_t(width) * size_t(height)) {
    if (error) *error = path.string() + ": sample count does not match " + std::to_string(width) + "x" +
                        std::to_string(height);
    return false;
  }
  Bytes raw;
  raw.reserve(size_t(height) * (1 + size_t(width) * 2));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < width; ++x) {
      const std::uint16_t v = samples[size_t(y) * size_t(width) + size_t(x)];
      raw.push_back(std::uint8_t(v >> 8));
      raw.push_back(std::uint8_t(v));
    }
  }
  Bytes ihdr;
  PutU32(ihdr, std::uint32_t(width));
  PutU32(ihdr, std::uint32_t(height));
  ihdr.insert(ihdr.end(), {16, 0, 0, 0, 0});  // 16 bits, grey, deflate, no filter, no interlace
  Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  PutChunk(png, "IHDR", ihdr);
  PutChunk(png, "IDAT", StoredZlib(raw));
  PutChunk(png, "IEND", {});
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  // Catches a failed open too, since writing to a failed stream does nothing.
  if (!file) {
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace sky::terrain
