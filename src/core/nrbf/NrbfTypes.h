// The enumerations of the binary record format: record kinds, member kinds and primitive kinds, with their
// on-disk values. Shared by NrbfReader, NrbfWriter and the value model in NrbfGraph.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sky::nrbf {

enum class RecordKind : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

// Char and Decimal are variable-length and never used by the game's classes; the reader refuses them.
enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

std::string_view RecordKindName(RecordKind kind);

// The shortest record for `run` nulls in a row (empty slots of an array): one null, a one-byte count or a
// 32-bit count. Writes up to 5 bytes into `out` and returns how many; both writers share it so their files agree.
inline std::size_t EncodeNullRun(std::size_t run, std::uint8_t (&out)[5]) {
  if (run == 1) {
    out[0] = static_cast<std::uint8_t>(RecordKind::ObjectNull);
    return 1;
  }
  if (run < 256) {
    out[0] = static_cast<std::uint8_t>(RecordKind::ObjectNullMultiple256);
    out[1] = static_cast<std::uint8_t>(run);
    return 2;
  }
  const auto count = static_cast<std::uint32_t>(run);
  out[0] = static_cast<std::uint8_t>(RecordKind::ObjectNullMultiple);
  for (int i = 0; i < 4; ++i) out[1 + i] = static_cast<std::uint8_t>(count >> (8 * i));  // little-endian
  return 5;
}
std::string_view PrimitiveTypeName(PrimitiveType type);
// Byte size of a fixed-size primitive, or 0 for the kinds this codec does not carry. Inline: the reader asks
// once per primitive value.
constexpr int PrimitiveSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte: return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Double:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    default: return 0;
  }
}

}  // namespace sky::nrbf
