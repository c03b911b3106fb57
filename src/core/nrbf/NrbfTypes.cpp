/*
 * Maps record kinds and primitive kinds to fixed text for messages; the writer, for one, puts
 * primitive names into its type mismatch errors. Both lookups are plain switches and share no
 * state. The views they return point at string literals, so they stay valid for the whole run and
 * a caller may keep them.
 */
#include "core/nrbf/NrbfTypes.h"

namespace sky::nrbf {

std::string_view RecordKindName(RecordKind kind) {
  // There is no default label, so a compiler that warns about unhandled enumerators points here
  // when a kind is added.
  switch (kind) {
    case RecordKind::SerializedStreamHeader: return "SerializedStreamHeader";
    case RecordKind::ClassWithId: return "ClassWithId";
    case RecordKind::SystemClassWithMembers: return "SystemClassWithMembers";
    case RecordKind::ClassWithMembers: return "ClassWithMembers";
    case RecordKind::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
    case RecordKind::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
    case RecordKind::BinaryObjectString: return "BinaryObjectString";
    case RecordKind::BinaryArray: return "BinaryArray";
    case RecordKind::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
    case RecordKind::MemberReference: return "MemberReference";
    case RecordKind::ObjectNull: return "ObjectNull";
    case RecordKind::MessageEnd: return "MessageEnd";
    case RecordKind::BinaryLibrary: return "BinaryLibrary";
    case RecordKind::ObjectNullMultiple256: return "ObjectNullMultiple256";
    case RecordKind::ObjectNullMultiple: return "ObjectNullMultiple";
    case RecordKind::ArraySinglePrimitive: return "ArraySinglePrimitive";
    case RecordKind::ArraySingleObject: return "ArraySingleObject";
    case RecordKind::ArraySingleString: return "ArraySingleString";
  }
  // Reached when kind holds a byte no enumerator names, such as 18. The enum has a fixed uint8_t
  // base, so a cast from such a byte is still well defined.
  return "unknown";
}

std::string_view PrimitiveTypeName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    case PrimitiveType::Null: return "Null";
    case PrimitiveType::String: return "String";
  }
  // The numbering has gaps, so 0 and 4 end here as well as values above 18.
  return "unknown";
}

}  // namespace sky::nrbf
