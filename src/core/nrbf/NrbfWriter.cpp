/*
 * Serialises a Graph breadth first. Run writes the header, numbers the root and works through a
 * queue that grows as WriteRecordValue meets objects without an id; strings and structs met as
 * values skip the queue and go in place. The steps share one id counter, the ids given so far, the
 * libraries declared and the first object of each layout, so the order of calls decides the
 * numbers in the output. A fault throws CodecFailure, which Write turns into a false result and an
 * empty buffer.
 */
#include "core/nrbf/NrbfWriter.h"

#include <fmt/format.h>

#include <utility>

namespace sky::nrbf {
namespace {

// Bounds the recursion of structs written in place; other classes and arrays are queued and do not
// nest calls.
constexpr int kMaxDepth = 64;

// Good for a single Run, since the counter, ids and queue are not reset. It keeps references to
// the graph and the buffer, so both must outlive it.
class Writer {
 public:
  Writer(const Graph& g, std::vector<std::uint8_t>& out)
      : g_(g), out_(out), ids_(g.objects.size(), 0), layoutMeta_(g.layouts.size(), 0) {}

  void Run() {
    if (g_.root >= g_.objects.size()) Fail("the graph has no root object");
    U8(static_cast<std::uint8_t>(RecordKind::SerializedStreamHeader));
    // The root id. It must match the id given to the root below, which is 1 because counter_
    // starts at 0.
    I32(1);
    I32(-1);
    I32(1);
    I32(0);
    ids_[g_.root] = ++counter_;
    queue_.push_back(g_.root);
    // Writing an object can append to queue_, so the loop goes by index and reads the size again
    // each time; a range-for would break when the vector reallocates.
    for (std::size_t head = 0; head < queue_.size(); ++head) WriteTop(queue_[head]);
    U8(static_cast<std::uint8_t>(RecordKind::MessageEnd));
  }

 private:
  [[noreturn]] void Fail(std::string message) const {
    // The offset is the number of bytes written so far, so a check made after a kind byte reports
    // a position past that byte.
    throw CodecFailure(Error{out_.size(), "", "", std::move(message)});
  }

  void U8(std::uint8_t v) { out_.push_back(v); }
  void I32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                               static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
    out_.insert(out_.end(), b, b + 4);
  }
  // Writes the low size bytes of bits, least significant first, whatever the byte order of the
  // host.
  void Raw(std::uint64_t bits, int size) {
    for (int i = 0; i < size; ++i) out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  }
  // A length prefix of 7 bits per byte, low group first, with the high bit set while more follow,
  // then the text. A length of 300 gives AC 02; an empty string still gets one zero byte because
  // the test comes last.
  void Lps(std::string_view s) {
    if (s.size() > 0x7FFFFFFFu) Fail("string longer than 2 GiB");
    auto n = static_cast<std::uint32_t>(s.size());
    do {
      std::uint8_t b = n & 0x7F;
      n >>= 7;
      if (n != 0) b |= 0x80;
      out_.push_back(b);
    } while (n != 0);
    out_.insert(out_.end(), s.begin(), s.end());
  }
  // The bytes carry no type of their own, so a value of another type would shift or garble what a
  // reader takes next. That is why a mismatch fails instead of being converted.
  void PrimitiveValue(const Primitive& p, PrimitiveType expected, std::string_view what) {
    if (p.type != expected) {
      Fail(fmt::format("{} holds a {} where a {} is declared", what, PrimitiveTypeName(p.type),
                       PrimitiveTypeName(expected)));
    }
    const int size = PrimitiveSize(p.type);
    if (size == 0) Fail(fmt::format("{}: primitive type {} cannot be written", what, PrimitiveTypeName(p.type)));
    Raw(p.bits, size);
  }

  // Declares a library once, at its first use. It emits a whole record, so it has to run before
  // the first byte of the record that will name the library.
  void EnsureLibrary(const std::string& name) {
    for (const auto& [n, id] : libs_) {
      if (n == name) return;
    }
    const std::int32_t id = ++counter_;
    libs_.emplace_back(name, id);
    U8(static_cast<std::uint8_t>(RecordKind::BinaryLibrary));
    I32(id);
    Lps(name);
  }
  std::int32_t LibraryId(const std::string& name) const {
    for (const auto& [n, id] : libs_) {
      if (n == name) return id;
    }
    // Not reached from WriteClass or WriteArray, which call EnsureLibrary for a name before they
    // ask for its id.
    return 0;
  }

  // Writes the extra data that belongs to a type kind. String, Object, ObjectArray and StringArray
  // need none and write nothing.
  void TypeInfo(const MemberType& t) {
    switch (t.kind) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: U8(static_cast<std::uint8_t>(t.primitive)); break;
      case BinaryType::SystemClass: Lps(t.className); break;
      case BinaryType::Class:
        Lps(t.className);
        I32(LibraryId(t.library));
        break;
      default: break;
    }
  }

  // Writes an object taken from the queue, so its id is already set. Depth starts at 0 again for
  // each one.
  void WriteTop(std::uint32_t index) {
    const Object& o = g_.objects[index];
    if (std::holds_alternative<ClassObject>(o.body)) {
      WriteClass(index, ids_[index], 0);
    } else if (std::holds_alternative<ArrayObject>(o.body)) {
      WriteArray(index, 0);
    } else {
      U8(static_cast<std::uint8_t>(RecordKind::BinaryObjectString));
      I32(ids_[index]);
      Lps(std::get<StringObject>(o.body).text);
    }
  }

  // The id comes from the caller: positive for a queued object, negative for a struct in place.
  // The count checks come first because the loops below index names, types and values by the same
  // i.
  void WriteClass(std::uint32_t index, std::int32_t id, int depth) {
    const auto& c = std::get<ClassObject>(g_.objects[index].body);
    if (c.layout >= g_.layouts.size()) Fail("an object names a class layout that does not exist");
    const ClassLayout& layout = g_.Layout(c.layout);
    const std::size_t count = layout.memberNames.size();
    if (c.members.size() != count) {
      Fail(fmt::format("{} has {} member values for {} members", layout.name, c.members.size(), count));
    }
    if (!layout.memberTypes.empty() && layout.memberTypes.size() != count) {
      Fail(fmt::format("{} has {} member types for {} members", layout.name, layout.memberTypes.size(), count));
    }
    if (!layout.IsSystem()) EnsureLibrary(layout.library);
    for (const MemberType& t : layout.memberTypes) {
      if (t.kind == BinaryType::Class) EnsureLibrary(t.library);
    }
    // Zero means no object of this layout has been written. Otherwise the entry is the id of the
    // first one, which may be negative when that was a struct, and the names and types are not
    // repeated.
    if (layoutMeta_[c.layout] != 0) {
      U8(static_cast<std::uint8_t>(RecordKind::ClassWithId));
      I32(id);
      I32(layoutMeta_[c.layout]);
    } else {
      // Set before the members are written, so a struct of the same layout nested below already
      // refers back to this record.
      layoutMeta_[c.layout] = id;
      U8(static_cast<std::uint8_t>(layout.IsSystem() ? RecordKind::SystemClassWithMembersAndTypes
                                                     : RecordKind::ClassWithMembersAndTypes));
      I32(id);
      Lps(layout.name);
      I32(static_cast<std::int32_t>(count));
      for (const std::string& n : layout.memberNames) Lps(n);
      if (layout.memberTypes.empty()) {
        // Without declared types each member counts as Object, so its primitives are written
        // boxed, with their own type byte.
        for (std::size_t i = 0; i < count; ++i) U8(static_cast<std::uint8_t>(BinaryType::Object));
      } else {
        // Two passes, because the format wants the kinds of all members together, followed by the
        // extra data of those that have some.
        for (const MemberType& t : layout.memberTypes) U8(static_cast<std::uint8_t>(t.kind));
        for (const MemberType& t : layout.memberTypes) TypeInfo(t);
      }
      if (!layout.IsSystem()) I32(LibraryId(layout.library));
    }
    for (std::size_t i = 0; i < count; ++i) {
      const BinaryType kind = layout.memberTypes.empty() ? BinaryType::Object : layout.memberTypes[i].kind;
      const Value& v = c.members[i];
      // A declared primitive is written as bare bytes with no record kind in front; the layout
      // tells the reader its size.
      if (kind == BinaryType::Primitive) {
        const auto* p = std::get_if<Primitive>(&v);
        if (p == nullptr) Fail(fmt::format("{}.{} is not a primitive", layout.name, layout.memberNames[i]));
        PrimitiveValue(*p, layout.memberTypes[i].primitive, layout.memberNames[i]);
      } else {
        WriteRecordValue(v, kind == BinaryType::Object, depth, layout.memberNames[i]);
      }
    }
  }

  void WriteNullRun(std::size_t run) {
    std::uint8_t record[5];
    out_.insert(out_.end(), record, record + EncodeNullRun(run, record));
  }

  // The record depends on the element kind: primitives, strings and objects have compact array
  // records, other kinds take the general one with a full type description.
  void WriteArray(std::uint32_t index, int depth) {
    const auto& a = std::get<ArrayObject>(g_.objects[index].body);
    const std::int32_t id = ids_[index];
    const auto length = static_cast<std::int32_t>(a.elements.size());
    switch (a.element.kind) {
      case BinaryType::Primitive:
        U8(static_cast<std::uint8_t>(RecordKind::ArraySinglePrimitive));
        I32(id);
        I32(length);
        U8(static_cast<std::uint8_t>(a.element.primitive));
        for (const Value& v : a.elements) {
          const auto* p = std::get_if<Primitive>(&v);
          if (p == nullptr) Fail("a primitive array holds a non-primitive element");
          PrimitiveValue(*p, a.element.primitive, "array element");
        }
        // Primitive elements are packed without records, so there can be no null runs and the loop
        // below is skipped.
        return;
      case BinaryType::String:
        U8(static_cast<std::uint8_t>(RecordKind::ArraySingleString));
        I32(id);
        I32(length);
        break;
      case BinaryType::Object:
        U8(static_cast<std::uint8_t>(RecordKind::ArraySingleObject));
        I32(id);
        I32(length);
        break;
      default: {
        if (a.element.kind == BinaryType::Class) EnsureLibrary(a.element.library);
        const bool jagged = a.element.kind == BinaryType::ObjectArray || a.element.kind == BinaryType::StringArray ||
                            a.element.kind == BinaryType::PrimitiveArray;
        U8(static_cast<std::uint8_t>(RecordKind::BinaryArray));
        I32(id);
        U8(jagged ? 1 : 0);
        I32(1);
        I32(length);
        U8(static_cast<std::uint8_t>(a.element.kind));
        TypeInfo(a.element);
        break;
      }
    }
    const bool boxed = a.element.kind == BinaryType::Object;
    // Nulls are only counted until another element or the end of the array. The elements a, null,
    // null, null, b give a, one run record with count 3, then b.
    std::size_t run = 0;
    for (const Value& v : a.elements) {
      if (std::holds_alternative<Null>(v)) {
        ++run;
        continue;
      }
      if (run != 0) WriteNullRun(run);
      run = 0;
      WriteRecordValue(v, boxed, depth, "array element");
    }
    // Nulls at the end have no element after them to flush the run.
    if (run != 0) WriteNullRun(run);
  }

  // Writes one member or element as a record of its own. boxedAllowed is true just where the
  // declared kind is Object, since elsewhere a primitive contradicts the type.
  void WriteRecordValue(const Value& v, bool boxedAllowed, int depth, std::string_view what) {
    if (std::holds_alternative<Null>(v)) {
      U8(static_cast<std::uint8_t>(RecordKind::ObjectNull));
      return;
    }
    if (const auto* p = std::get_if<Primitive>(&v)) {
      if (!boxedAllowed) Fail(fmt::format("{} holds a primitive where an object is declared", what));
      U8(static_cast<std::uint8_t>(RecordKind::MemberPrimitiveTyped));
      U8(static_cast<std::uint8_t>(p->type));
      PrimitiveValue(*p, p->type, what);
      return;
    }
    const std::uint32_t index = std::get<ObjectRef>(v).index;
    if (index >= g_.objects.size()) Fail(fmt::format("{} refers to an object that does not exist", what));
    const Object& o = g_.objects[index];
    if (const auto* s = std::get_if<StringObject>(&o.body)) {
      if (ids_[index] != 0) {
        U8(static_cast<std::uint8_t>(RecordKind::MemberReference));
        I32(ids_[index]);
        return;
      }
      // Numbered at the first meeting, so later references to the same string object become a
      // MemberReference.
      ids_[index] = ++counter_;
      U8(static_cast<std::uint8_t>(RecordKind::BinaryObjectString));
      I32(ids_[index]);
      Lps(s->text);
      return;
    }
    // A struct is written out again at each reference and ids_ is not consulted, so a struct that
    // contains itself would recurse without end but for the depth check. The id uses up the shared
    // counter: with the counter at 3 the struct gets -4, and a new string inside it gets 5.
    if (const auto* c = std::get_if<ClassObject>(&o.body); c != nullptr && c->valueType) {
      if (depth + 1 > kMaxDepth) Fail(fmt::format("structs nested deeper than {} levels", kMaxDepth));
      WriteClass(index, -(++counter_), depth + 1);
      return;
    }
    // The id is set when the object is queued, not when it is written, so it is queued once and
    // cycles between such objects end in plain references.
    if (ids_[index] == 0) {
      ids_[index] = ++counter_;
      queue_.push_back(index);
    }
    U8(static_cast<std::uint8_t>(RecordKind::MemberReference));
    I32(ids_[index]);
  }

  const Graph& g_;
  std::vector<std::uint8_t>& out_;
  // Id by object index, 0 while the object has none. Structs written in place leave their entry
  // alone.
  std::vector<std::int32_t> ids_;
  std::vector<std::int32_t> layoutMeta_;
  std::vector<std::pair<std::string, std::int32_t>> libs_;
  std::vector<std::uint32_t> queue_;
  std::int32_t counter_ = 0;
};

}  // namespace

// Clearing keeps the capacity of the buffer. After a failure the buffer is empty, so half a stream
// cannot be taken for a whole one; error is set only then and may be null.
bool Write(const Graph& graph, std::vector<std::uint8_t>& out, Error* error) {
  out.clear();
  try {
    Writer(graph, out).Run();
    return true;
  } catch (const CodecFailure& f) {
    if (error != nullptr) *error = f.error;
    out.clear();
    return false;
  }
}

WriteResult Write(const Graph& graph) {
  WriteResult r;
  r.bytes.reserve(8192);
  r.ok = Write(graph, r.bytes, &r.error);
  return r;
}

}  // namespace sky::nrbf
