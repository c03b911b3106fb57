// Builds small hand-made streams byte by byte for the reader's refusal tests.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace sky::test {

class StreamBuilder {
 public:
  StreamBuilder& U8(std::uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  StreamBuilder& I32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    return *this;
  }
  StreamBuilder& Length(std::uint32_t n) {
    do {
      std::uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      bytes.push_back(b);
    } while (n);
    return *this;
  }
  StreamBuilder& Str(std::string_view s) {
    Length(static_cast<std::uint32_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  StreamBuilder& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
  StreamBuilder& Library(std::int32_t id = 2) { return U8(12).I32(id).Str("Lib"); }
  // Class "A" with one Int32 member "x".
  StreamBuilder& IntClass(std::int32_t id, std::int32_t value, std::int32_t lib = 2) {
    return U8(5).I32(id).Str("A").I32(1).Str("x").U8(0).U8(8).I32(lib).I32(value);
  }
  // Class "N" with one member "next" of class N; the value record follows.
  StreamBuilder& LinkClass(std::int32_t id) {
    return U8(5).I32(id).Str("N").I32(1).Str("next").U8(4).Str("N").I32(2).I32(2);
  }
  StreamBuilder& LinkById(std::int32_t id, std::int32_t meta) { return U8(1).I32(id).I32(meta); }
  StreamBuilder& Ref(std::int32_t id) { return U8(9).I32(id); }
  StreamBuilder& Null() { return U8(10); }
  StreamBuilder& End() { return U8(11); }

  std::vector<std::uint8_t> bytes;
};

}  // namespace sky::test
