// The value model of a binary-format object graph: class records with their library, member names and types,
// strings with identity, arrays, boxed primitives and nulls. NrbfReader builds one from bytes, NrbfWriter turns
// one into bytes; the save codec maps GameData onto it.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/nrbf/NrbfTypes.h"

namespace sky::nrbf {

// A fixed-size primitive, kept as its raw little-endian bits so it round-trips exactly (NaN payloads, -0.0).
struct Primitive {
  PrimitiveType type = PrimitiveType::Int32;
  std::uint64_t bits = 0;

  static Primitive Int32(std::int32_t v) { return {PrimitiveType::Int32, static_cast<std::uint32_t>(v)}; }
  static Primitive Boolean(bool v) { return {PrimitiveType::Boolean, v ? 1u : 0u}; }
  static Primitive Single(float v) { return {PrimitiveType::Single, std::bit_cast<std::uint32_t>(v)}; }
  std::int32_t AsInt32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
  bool AsBoolean() const { return bits != 0; }
  float AsSingle() const { return std::bit_cast<float>(static_cast<std::uint32_t>(bits)); }
  bool operator==(const Primitive&) const = default;
};

struct Null {
  bool operator==(const Null&) const = default;
};

// Index into Graph::objects.
struct ObjectRef {
  std::uint32_t index = 0;
  bool operator==(const ObjectRef&) const = default;
};

using Value = std::variant<Null, Primitive, ObjectRef>;

// What a member (or an array element) is declared as.
struct MemberType {
  BinaryType kind = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Null;  // Primitive and PrimitiveArray
  std::string className;                          // SystemClass and Class
  std::string library;                            // Class: the library's name

  static MemberType Of(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
  static MemberType ArrayOf(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }
  static MemberType String() { return {BinaryType::String, PrimitiveType::Null, {}, {}}; }
  static MemberType UserClass(std::string name, std::string lib) {
    return {BinaryType::Class, PrimitiveType::Null, std::move(name), std::move(lib)};
  }
  static MemberType SystemClass(std::string name) {
    return {BinaryType::SystemClass, PrimitiveType::Null, std::move(name), {}};
  }
  bool operator==(const MemberType&) const = default;
};

// One class as the stream describes it; shared by every object of that class.
struct ClassLayout {
  std::string name;
  std::string library;  // empty for a system class
  std::vector<std::string> memberNames;
  std::vector<MemberType> memberTypes;  // empty when the stream gave no member types
  bool IsSystem() const { return library.empty(); }
  bool operator==(const ClassLayout&) const = default;
};

struct ClassObject {
  std::uint32_t layout = 0;     // index into Graph::layouts
  std::vector<Value> members;  // parallel to the layout's memberNames
  bool valueType = false;      // written in place (a struct), not by reference
};

struct StringObject {
  std::string text;  // UTF-8
};

struct ArrayObject {
  MemberType element;
  std::vector<Value> elements;
};

struct Object {
  std::variant<ClassObject, StringObject, ArrayObject> body;
  std::int32_t fileId = 0;  // the id it had in the stream it was read from (0 when built in memory)
  std::size_t offset = 0;   // where its record started in that stream
};

class Graph {
 public:
  // Layouts are immutable once added and may be shared between graphs (the save codec builds its layouts once).
  std::vector<std::shared_ptr<const ClassLayout>> layouts;
  std::vector<Object> objects;
  std::uint32_t root = 0;

  std::uint32_t AddLayout(ClassLayout layout);
  std::uint32_t AddLayout(std::shared_ptr<const ClassLayout> layout);
  // The index of the layout with this class name and library, or -1.
  std::int64_t FindLayout(std::string_view name, std::string_view library) const;
  std::uint32_t AddString(std::string text);
  std::uint32_t AddClass(std::uint32_t layout, std::vector<Value> members, bool valueType = false);
  std::uint32_t AddArray(MemberType element, std::vector<Value> elements);

  const ClassObject* AsClass(std::uint32_t index) const { return std::get_if<ClassObject>(&objects[index].body); }
  const StringObject* AsString(std::uint32_t index) const {
    return std::get_if<StringObject>(&objects[index].body);
  }
  const ArrayObject* AsArray(std::uint32_t index) const { return std::get_if<ArrayObject>(&objects[index].body); }
  const ClassLayout& Layout(std::uint32_t index) const { return *layouts[index]; }
  const ClassLayout& LayoutOf(const ClassObject& c) const { return *layouts[c.layout]; }
  // The member called `name`, or null when the class has none.
  const Value* FindMember(const ClassObject& c, std::string_view name) const;
};

}  // namespace sky::nrbf
