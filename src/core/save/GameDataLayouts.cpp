/*
 * Turns class layouts into the exact bytes that describe a class in the save stream, and finds a
 * saved class's layout by name. The layouts come from the member tables, so a change there changes
 * these bytes. The direct reader compares them byte for byte and declines a stream that differs.
 */
#include "core/save/GameDataLayouts.h"

#include <cstring>

namespace sky::savefile {
namespace {

// Little-endian, as the format.
void AppendI32(std::vector<std::uint8_t>& out, std::int32_t v) {
  std::uint8_t b[4];
  std::memcpy(b, &v, 4);
  out.insert(out.end(), b, b + 4);
}

// Length in 7-bit groups, lowest first, the high bit meaning more follow: 300 becomes AC 02. An
// empty string still writes one zero byte, hence the do-while.
void AppendLps(std::vector<std::uint8_t>& out, std::string_view s) {
  auto n = static_cast<std::uint32_t>(s.size());
  do {
    std::uint8_t b = n & 0x7F;
    n >>= 7;
    if (n != 0) b |= 0x80;
    out.push_back(b);
  } while (n != 0);
  out.insert(out.end(), s.begin(), s.end());
}

std::vector<std::uint8_t> ClassHeaderBytes(const nrbf::ClassLayout& l) {
  std::vector<std::uint8_t> out;
  AppendLps(out, l.name);
  AppendI32(out, static_cast<std::int32_t>(l.memberNames.size()));
  for (const std::string& n : l.memberNames) AppendLps(out, n);
  for (const nrbf::MemberType& t : l.memberTypes) out.push_back(static_cast<std::uint8_t>(t.kind));
  // A second pass, since the extra type details come after all the kinds; a String member adds
  // none.
  for (const nrbf::MemberType& t : l.memberTypes) {
    switch (t.kind) {
      case nrbf::BinaryType::Primitive:
      case nrbf::BinaryType::PrimitiveArray: out.push_back(static_cast<std::uint8_t>(t.primitive)); break;
      case nrbf::BinaryType::SystemClass: AppendLps(out, t.className); break;
      case nrbf::BinaryType::Class:
        AppendLps(out, t.className);
        AppendI32(out, kLibraryId);
        break;
      default: break;
    }
  }
  if (!l.IsSystem()) AppendI32(out, kLibraryId);
  return out;
}

}  // namespace

// Null when no saved class has that name; the dictionary's classes are not searched.
const nrbf::ClassLayout* ExpectedLayout(std::string_view className) {
  const nrbf::ClassLayout* found = nullptr;
  schema::ForEachRecord([&](auto t) {
    const nrbf::ClassLayout& l = *LayoutPtr<typename decltype(t)::type>();
    if (l.name == className) found = &l;
  });
  return found;
}

// Built on the first call and kept, so references to it stay valid.
const ClassHeaderTable& ClassHeaders() {
  static const ClassHeaderTable headers = [] {
    ClassHeaderTable h;
    schema::ForEachRecord([&](auto t) {
      using R = typename decltype(t)::type;
      h[kIndexOf<R>] = ClassHeaderBytes(*LayoutPtr<R>());
    });
    const nrbf::StringIntDictionaryLayouts& dl = nrbf::StringIntDictionaryClassLayouts();
    h[kSlotDictionary] = ClassHeaderBytes(*dl.withPairs);
    h[kSlotDictionaryWithoutPairs] = ClassHeaderBytes(*dl.withoutPairs);
    h[kSlotComparer] = ClassHeaderBytes(*dl.comparer);
    h[kSlotPair] = ClassHeaderBytes(*dl.pair);
    return h;
  }();
  return headers;
}

}  // namespace sky::savefile
