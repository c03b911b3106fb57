/*
 * Decodes a .NET binary serialization stream into a Graph of class, string and array objects, or
 * reports the first problem with its offset, record and field. Read wraps one Reader, whose Run
 * takes the header, then record after record until MessageEnd. Values nested in classes and arrays
 * are read by mutual recursion through ReadRecordValue. An object joins the graph and the id
 * tables before its contents are read, and references wait in a fixup list. Once the records are
 * in, the references are patched, the root is looked up, and a walk from it refuses cycles, in
 * that order.
 */
#include "core/nrbf/NrbfReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <utility>

namespace sky::nrbf {
namespace {

// Has two uses: the id tables hold it where no object has an id, and an ObjectRef holds it until
// ResolveReferences puts in the real index. It must not survive into CheckShape, which uses the
// index to address its state table.
constexpr std::uint32_t kPendingRef = std::numeric_limits<std::uint32_t>::max();
constexpr std::int64_t kMaxMembers = 4096;
constexpr std::uint32_t kNoLayout = std::numeric_limits<std::uint32_t>::max();

// Skips leading ASCII, then decodes one sequence at a time and checks the resulting code point. An
// empty string is valid.
bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  // Save strings are nearly all ASCII: skip it eight bytes at a time (a byte-wise scan showed in profiles).
  while (i + 8 <= s.size()) {
    // Copied with memcpy because the text may start at any address, where reading through a cast
    // pointer would be undefined.
    std::uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    // A set top bit in one of the eight bytes means non-ASCII; the byte loop below then finds
    // exactly where it starts.
    if ((word & 0x8080808080808080ull) != 0) break;
    i += 8;
  }
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    // `extra` counts the continuation bytes and `cp` gathers the bits. For E2 82 AC, extra is 2
    // and cp goes 2, then 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364, which is U+20AC.
    int extra = 0;
    std::uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte sits at i + extra, so it has to lie inside the string; this keeps
    // the loop below from reading past the end.
    if (i + static_cast<std::size_t>(extra) >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are not UTF-8.
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // kMin is indexed by `extra`: C0 80 decodes to 0, below the 0x80 a two-byte form must reach,
    // so it is refused. ED A0 80 decodes to 0xD800 and fails as a surrogate.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

// The kinds whose bodies ReadClassBody understands. A kind added here needs its layout and library
// handling there as well.
bool IsClassRecord(RecordKind k) {
  return k == RecordKind::ClassWithId || k == RecordKind::SystemClassWithMembers ||
         k == RecordKind::ClassWithMembers || k == RecordKind::SystemClassWithMembersAndTypes ||
         k == RecordKind::ClassWithMembersAndTypes;
}

bool IsArrayRecord(RecordKind k) {
  return k == RecordKind::BinaryArray || k == RecordKind::ArraySinglePrimitive ||
         k == RecordKind::ArraySingleObject || k == RecordKind::ArraySingleString;
}

// A field name for messages, formatted only when a message is made.
// (A plain pointer for literals: measuring their length on every field read showed in profiles.)
struct Field {
  Field(const char* n) : literal(n) {}              // NOLINT: implicit on purpose
  // Keeps a view and not a copy, so the name must outlive the Field.
  Field(std::string_view n) : name(n) {}            // NOLINT
  Field(const char* n, std::size_t i) : literal(n), index(static_cast<std::int64_t>(i)) {}
  std::string Text() const {
    const std::string base = literal != nullptr ? std::string(literal) : std::string(name);
    return index < 0 ? base : fmt::format("{}[{}]", base, index);
  }
  const char* literal = nullptr;
  std::string_view name;
  // Negative means no index; with literal "MemberNames" and index 3 the text is "MemberNames[3]".
  std::int64_t index = -1;
};

// What a member's or an element's declared type lets stand in its place (checked for values read in place and,
// once resolved, for references): a string member holds a string, a class member a class record, and so on.
struct Expect {
  // Object is the default because Mismatch accepts whatever it finds for it, which suits layouts
  // that carry no member types.
  BinaryType kind = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Null;
  bool arrayClass = false;  // a Class or SystemClass whose name ends in "[]" is an array

  static Expect Of(const MemberType& t) {
    return Expect{t.kind, t.primitive, (t.kind == BinaryType::Class || t.kind == BinaryType::SystemClass) &&
                                           std::string_view(t.className).ends_with("[]")};
  }
  std::string Name() const {
    switch (kind) {
      case BinaryType::String: return "a string";
      case BinaryType::Class:
      case BinaryType::SystemClass: return arrayClass ? "an array" : "a class record";
      case BinaryType::PrimitiveArray: return fmt::format("an array of {}", PrimitiveTypeName(primitive));
      case BinaryType::StringArray: return "an array of strings";
      case BinaryType::ObjectArray: return "an array of objects";
      default: return "an object";
    }
  }
};

// Reads one stream once: Run moves the graph out at the end, and the position, budget and id
// tables are not reset. Errors leave by throwing CodecFailure. The input bytes must stay alive
// while it runs, because names are held as views into them.
class Reader {
 public:
  // The value budget grows with the input, so a short stream cannot ask for huge arrays. At 4
  // values per byte, 1000 bytes would allow 4 * 1000 + 1024 = 5024 values, unless maxValues is
  // lower.
  Reader(std::span<const std::uint8_t> data, const ReadLimits& limits)
      : data_(data), limits_(limits), valueBudget_(std::min(limits.valuesPerByte * data.size() + 1024, limits.maxValues)) {
    names_.reserve(32);
    types_.reserve(32);
    // Every object takes at least 5 bytes, so this holds the ids of a well-formed stream without growing.
    dense_.assign(data.size() / 5 + 2, kPendingRef);
  }

  Graph Run() {
    if (data_.size() > limits_.maxBytes) {
      FailAt(0, fmt::format("the stream is {} bytes; the limit is {}", data_.size(), limits_.maxBytes));
    }
    graph_.objects.reserve(data_.size() / 16 + 8);
    graph_.layouts.reserve(16);
    fixups_.reserve(data_.size() / 16 + 8);
    ReadHeader();
    for (;;) {
      if (Left() == 0) FailAt(pos_, "the stream ends without a MessageEnd record");
      const std::size_t start = pos_;
      const RecordKind kind = ReadKind();
      if (kind == RecordKind::MessageEnd) break;
      // Opened after the kind is known, so errors in the body carry the record's name, while an
      // error in the kind byte itself carries none at this level.
      RecordScope scope(*this, kind, start);
      if (kind == RecordKind::BinaryLibrary) {
        ReadLibraryBody();
      } else if (IsClassRecord(kind)) {
        ReadClassBody(kind, start, 0, false);
      } else if (kind == RecordKind::BinaryObjectString) {
        ReadStringBody(start);
      } else if (IsArrayRecord(kind)) {
        ReadArrayBody(kind, start, 0);
      } else {
        Fail("RecordTypeEnum", fmt::format("a {} record cannot stand outside a class or an array",
                                           RecordKindName(kind)));
      }
    }
    if (Left() != 0) FailAt(pos_, fmt::format("{} bytes follow the MessageEnd record", Left()));
    // Has to wait for the last record, since a reference may name an object that comes later in
    // the stream. It also has to run before CheckShape, which expects real indexes in the
    // references.
    ResolveReferences();
    const std::uint32_t root = Lookup(rootId_);
    if (root == kPendingRef) {
      // Offset 1 is where RootId starts, right after the header's kind byte.
      throw CodecFailure(Error{1, "SerializedStreamHeader", "RootId",
                               fmt::format("the root id {} names no object in the stream", rootId_)});
    }
    graph_.root = root;
    CheckShape();
    return std::move(graph_);
  }

 private:
  // Keeps the record kind and start of the record being read, for error messages; nested records restore it.
  struct RecordScope {
    // The initializers save the reader's state before the body overwrites it, so scopes nest like
    // the records do.
    RecordScope(Reader& r, RecordKind kind, std::size_t start)
        : reader(r), savedKind(r.kind_), savedStart(r.recordStart_), savedIn(r.inRecord_) {
      r.kind_ = kind;
      r.recordStart_ = start;
      r.inRecord_ = true;
    }
    // Also runs while an exception unwinds; the message is not affected, as FailAt has built the
    // Error before throwing.
    ~RecordScope() {
      reader.kind_ = savedKind;
      reader.recordStart_ = savedStart;
      reader.inRecord_ = savedIn;
    }
    RecordScope(const RecordScope&) = delete;
    RecordScope& operator=(const RecordScope&) = delete;
    Reader& reader;
    RecordKind savedKind;
    std::size_t savedStart;
    bool savedIn;
  };

  // Cannot wrap below zero: pos_ moves forward only after a check that the bytes are there, and
  // that has to hold for new reading code too.
  std::size_t Left() const { return data_.size() - pos_; }

  // The record name is left empty while inRecord_ is false, which is the case between top-level
  // records.
  [[noreturn]] void FailAt(std::size_t offset, std::string message, std::string field = {}) const {
    throw CodecFailure(Error{offset, inRecord_ ? std::string(RecordKindName(kind_)) : std::string(),
                             std::move(field), std::move(message)});
  }
  // Reports at fieldStart_, the start of the field read last. Code that checks a field after
  // reading others must first set fieldStart_ back to it.
  [[noreturn]] void Fail(const Field& field, std::string message) const {
    FailAt(fieldStart_, std::move(message), field.Text());
  }

  // Goes before a read: it marks the start of the field for Fail and makes sure n bytes are left.
  // It does not move pos_.
  void Need(std::size_t n, Field field) {
    fieldStart_ = pos_;
    if (Left() < n) {
      Fail(field, fmt::format("truncated: {} bytes needed, {} left", n, Left()));
    }
  }

  std::uint8_t U8(Field field) {
    Need(1, field);
    return data_[pos_++];
  }

  // The format is little-endian, as is every platform the game ships on.
  static_assert(std::endian::native == std::endian::little);

  std::int32_t I32(Field field) {
    Need(4, field);
    std::int32_t v = 0;
    std::memcpy(&v, data_.data() + pos_, 4);
    pos_ += 4;
    return v;
  }

  // Returns the bits widened with zeros, not the numeric value: a 16-bit -1 (FF FF) comes back as
  // 0xFFFF, so the sign or floating-point meaning must be taken from the type. `size` must be 1,
  // 2, 4 or 8, because the default case copies 8 bytes whatever was checked.
  std::uint64_t Raw(int size, Field field) {
    Need(static_cast<std::size_t>(size), field);
    const std::uint8_t* p = data_.data() + pos_;
    pos_ += static_cast<std::size_t>(size);
    // Fixed-size copies compile to single loads.
    switch (size) {
      case 1: return *p;
      case 2: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
      }
      case 4: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
      }
      default: {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
      }
    }
  }

  std::string Lps(Field field) { return std::string(LpsView(field)); }

  // The string in place in the input (checked), for fields that are compared before they are kept.
  std::string_view LpsView(Field field) {
    const std::size_t start = pos_;
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
      // The length comes in groups of 7 bits, lowest first, with the top bit set while more
      // follow. AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
      const std::uint8_t b = U8(field);
      // Four bytes give 28 bits, so the fifth may add 3 more and 0x07 is its largest value.
      // Lengths thus stay at or below 2^31 - 1.
      if (i == 4 && (b & 0xF8) != 0) FailAt(start, "string length prefix exceeds 31 bits", field.Text());
      length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
      if ((b & 0x80) == 0) break;
      if (i == 4) FailAt(start, "string length prefix longer than 5 bytes", field.Text());
    }
    // Reading the prefix moved fieldStart_ along byte by byte; errors about the string should
    // point at its first prefix byte.
    fieldStart_ = start;
    if (length > Left()) {
      Fail(field, fmt::format("truncated: string of {} bytes, only {} left", length, Left()));
    }
    const std::string_view s(reinterpret_cast<const char*>(data_.data() + pos_), length);
    pos_ += length;
    if (!IsValidUtf8(s)) Fail(field, "string is not valid UTF-8");
    return s;
  }

  // Tells known kinds from unknown ones; whether a kind may stand at this place is for the caller
  // to decide.
  RecordKind ReadKind() {
    const std::uint8_t b = U8("RecordTypeEnum");
    if (b > static_cast<std::uint8_t>(RecordKind::ArraySingleString)) {
      if (b == 21 || b == 22) Fail("RecordTypeEnum", fmt::format("remote method records (kind {}) are not supported", b));
      Fail("RecordTypeEnum", fmt::format("unknown record kind {}", b));
    }
    return static_cast<RecordKind>(b);
  }

  PrimitiveType ReadPrimitiveType(Field field) {
    const std::uint8_t b = U8(field);
    const auto p = static_cast<PrimitiveType>(b);
    if (b == 0 || b == 4 || b > 18) Fail(field, fmt::format("unknown primitive type {}", b));
    // Types without a fixed size are refused here because later code relies on a nonzero size: Raw
    // copies that many bytes, and ReadArrayBody divides by it.
    if (PrimitiveSize(p) == 0) {
      Fail(field, fmt::format("primitive type {} is not supported here", PrimitiveTypeName(p)));
    }
    return p;
  }

  Primitive ReadPrimitive(PrimitiveType type, Field field) {
    return Primitive{type, Raw(PrimitiveSize(type), field)};
  }

  // Called before room is reserved, so a length that is too large fails here and not in the
  // allocator. The budget is shared by the whole stream and nothing is given back.
  void SpendValues(std::int64_t n, Field field) {
    if (n < 0 || static_cast<std::uint64_t>(n) > valueBudget_) {
      Fail(field, fmt::format("{} values is more than a stream of {} bytes may describe", n, data_.size()));
    }
    valueBudget_ -= static_cast<std::size_t>(n);
  }

  // Files an object under its stream id in one of three tables, chosen by the id alone. The ranges
  // do not overlap, so looking for a duplicate in the chosen table is enough.
  void RegisterId(std::int32_t id, std::uint32_t index, Field field) {
    if (id == 0) Fail(field, "object id 0 is not allowed");
    // Ids of a well-formed stream are small and dense (each record takes bytes), so most go in a flat table.
    if (id > 0 && static_cast<std::size_t>(id) <= data_.size()) {
      const auto at = static_cast<std::size_t>(id);
      // Grows at least twofold, but not past one slot per input byte plus one. For 1000 bytes the
      // table starts at 202 slots; id 500 needs 501, which is more than 404, so it becomes 501.
      if (at >= dense_.size()) dense_.resize(std::min(data_.size() + 1, std::max<std::size_t>(at + 1, dense_.size() * 2)), kPendingRef);
      if (dense_[at] != kPendingRef) Fail(field, fmt::format("object id {} is used twice", id));
      dense_[at] = index;
      return;
    }
    // Objects written in place get negative ids, as small and dense; they get a flat table of their own.
    const std::int64_t negated = -static_cast<std::int64_t>(id);
    if (negated > 0 && static_cast<std::size_t>(negated) <= data_.size()) {
      const auto at = static_cast<std::size_t>(negated);
      if (at >= denseNegative_.size()) {
        denseNegative_.resize(std::min(data_.size() + 1, std::max<std::size_t>({at + 1, denseNegative_.size() * 2, 64})),
                              kPendingRef);
      }
      if (denseNegative_[at] != kPendingRef) Fail(field, fmt::format("object id {} is used twice", id));
      denseNegative_[at] = index;
      return;
    }
    // Left for ids whose magnitude exceeds the stream's size in bytes. A flat table reaching that
    // far would let a few bytes claim a lot of memory.
    if (!ids_.emplace(id, index).second) Fail(field, fmt::format("object id {} is used twice", id));
  }

  // Object index of a stream id, or kPendingRef when no object has it.
  std::uint32_t Lookup(std::int32_t id) const {
    // Compares with the table's current size, not the stream's: an id the table has not grown to
    // was not registered, and it falls through to the map, which does not hold it either.
    if (id > 0 && static_cast<std::size_t>(id) < dense_.size()) return dense_[static_cast<std::size_t>(id)];
    // Widened before negating, because the smallest 32-bit value has no positive counterpart in 32
    // bits.
    const std::int64_t negated = -static_cast<std::int64_t>(id);
    if (negated > 0 && static_cast<std::size_t>(negated) < denseNegative_.size()) {
      return denseNegative_[static_cast<std::size_t>(negated)];
    }
    auto it = ids_.find(id);
    return it == ids_.end() ? kPendingRef : it->second;
  }

  void ReadHeader() {
    const std::size_t start = pos_;
    fieldStart_ = pos_;
    if (Left() == 0) FailAt(0, "empty stream");
    // Looks at the byte directly and not through ReadKind, so that input of another format gets
    // this message and not one about an unknown record kind.
    if (data_[0] != 0) FailAt(0, "the stream does not start with a SerializedStreamHeader record", "RecordTypeEnum");
    ++pos_;
    RecordScope scope(*this, RecordKind::SerializedStreamHeader, start);
    rootId_ = I32("RootId");
    if (rootId_ == 0) Fail("RootId", "root id 0 is not allowed");
    // Read to step over it; its value is neither checked nor kept.
    I32("HeaderId");
    const std::int32_t major = I32("MajorVersion");
    if (major != 1) Fail("MajorVersion", fmt::format("major version {} (expected 1)", major));
    const std::int32_t minor = I32("MinorVersion");
    if (minor != 0) Fail("MinorVersion", fmt::format("minor version {} (expected 0)", minor));
  }

  void ReadLibraryBody() {
    const std::int32_t id = I32("LibraryId");
    if (id == 0) Fail("LibraryId", "library id 0 is not allowed");
    std::string name = Lps("LibraryName");
    if (libraries_.contains(id)) Fail("LibraryId", fmt::format("library id {} is used twice", id));
    libraries_.emplace(id, std::move(name));
  }

  // A library has to be read before the first record that names it. The reference stays valid as
  // more libraries arrive, since unordered_map does not move its elements on a rehash; class
  // parsing keeps views of these strings.
  const std::string& LibraryName(std::int32_t id, Field field) {
    auto it = libraries_.find(id);
    if (it == libraries_.end()) Fail(field, fmt::format("no library record with id {} precedes it", id));
    return it->second;
  }

  // Reads what follows an array's element type, copying the names. Class members go through the
  // same cases in ReadClassBody, but as views, because their layout is often already cached. A
  // change in the format of one belongs in the other.
  MemberType ReadAdditionalInfo(BinaryType kind, Field field) {
    MemberType t;
    t.kind = kind;
    switch (kind) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: t.primitive = ReadPrimitiveType(field); break;
      case BinaryType::SystemClass: t.className = Lps(field); break;
      case BinaryType::Class: {
        t.className = Lps(field);
        t.library = LibraryName(I32(field), field);
        break;
      }
      default: break;
    }
    return t;
  }

  BinaryType ReadBinaryType(Field field) {
    const std::uint8_t b = U8(field);
    if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
      Fail(field, fmt::format("unknown member type kind {}", b));
    }
    return static_cast<BinaryType>(b);
  }

  // Works in a fixed order: id, layout, then the object is added and registered, and last the
  // members are read. Nested records need the owner's index for their fixups and may name its id
  // as their metadata, so registering cannot move below the member loop.
  std::uint32_t ReadClassBody(RecordKind kind, std::size_t start, int depth, bool inPlace) {
    std::uint32_t layoutIndex = 0;
    const std::int32_t id = I32("ObjectId");
    const std::size_t idOffset = fieldStart_;
    // This record brings no description of its own and borrows the layout of an earlier class
    // object. That object may be an enclosing one whose members are still being read, as with a
    // list node holding the next node.
    if (kind == RecordKind::ClassWithId) {
      const std::int32_t meta = I32("MetadataId");
      const std::uint32_t found = Lookup(meta);
      const ClassObject* c = found == kPendingRef ? nullptr : graph_.AsClass(found);
      if (c == nullptr) Fail("MetadataId", fmt::format("no class record with id {} precedes it", meta));
      layoutIndex = c->layout;
    } else {
      const std::string_view name = LpsView("Name");
      const std::int32_t count = I32("MemberCount");
      if (count < 0 || count > kMaxMembers) {
        Fail("MemberCount", fmt::format("member count {} is out of range (0..{})", count, kMaxMembers));
      }
      // A member name takes at least its length prefix byte, so more members than bytes left
      // cannot be right. This fails before the loops start.
      if (static_cast<std::size_t>(count) > Left()) {
        Fail("MemberCount", fmt::format("truncated: {} members need at least {} bytes, {} left", count, count, Left()));
      }
      const auto n = static_cast<std::size_t>(count);
      // These lists are shared by all class records, so the layout must be interned before the
      // members are read; a nested class record overwrites them.
      names_.clear();
      types_.clear();
      for (std::size_t i = 0; i < n; ++i) names_.push_back(LpsView(Field("MemberNames", i)));
      const bool withTypes =
          kind == RecordKind::ClassWithMembersAndTypes || kind == RecordKind::SystemClassWithMembersAndTypes;
      if (withTypes) {
        // The stream lists all the kinds first and the extra details afterwards, hence two loops.
        // An Int32 and a string member give two kind bytes, then one primitive type byte for the
        // first and nothing for the second.
        for (std::size_t i = 0; i < n; ++i) types_.push_back(TypeView{ReadBinaryType(Field("BinaryTypeEnums", i)), PrimitiveType::Null, {}, {}});
        for (std::size_t i = 0; i < n; ++i) {
          TypeView& t = types_[i];
          const Field f("AdditionalInfos", i);
          switch (t.kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: t.primitive = ReadPrimitiveType(f); break;
            case BinaryType::SystemClass: t.className = LpsView(f); break;
            case BinaryType::Class:
              t.className = LpsView(f);
              t.library = LibraryName(I32(f), f);
              break;
            default: break;
          }
        }
      }
      std::string_view library;
      // System class records carry no library id, so their library stays empty.
      if (kind == RecordKind::ClassWithMembersAndTypes || kind == RecordKind::ClassWithMembers) {
        library = LibraryName(I32("LibraryId"), "LibraryId");
      }
      layoutIndex = graph_.AddLayout(InternLayout(name, library));
    }
    const std::uint32_t index = graph_.AddClass(layoutIndex, {}, inPlace);
    graph_.objects[index].fileId = id;
    graph_.objects[index].offset = start;
    // Points a duplicate-id error back at the id, as other fields have been read since.
    fieldStart_ = idOffset;
    RegisterId(id, index, "ObjectId");

    const std::size_t count = graph_.Layout(layoutIndex).memberNames.size();
    // Charged before the reserve below: a ClassWithId record is 9 bytes (kind and two ids), yet
    // its layout may ask for up to 4096 members.
    SpendValues(static_cast<std::int64_t>(count), "MemberCount");
    // Collected outside the graph, because nested records add to graph_.objects and may move its
    // elements; a reference held into the object would then dangle.
    std::vector<Value> members;
    members.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      // Fetched afresh for each member, since reading the one before may have added layouts to the
      // graph.
      const ClassLayout& layout = graph_.Layout(layoutIndex);
      const Field field{std::string_view(layout.memberNames[i])};
      // A declared primitive is stored bare, without a record kind in front. Without member types
      // there is nothing to say so, and each member is read as a record.
      if (!layout.memberTypes.empty() && layout.memberTypes[i].kind == BinaryType::Primitive) {
        members.push_back(ReadPrimitive(layout.memberTypes[i].primitive, field));
      } else {
        const bool boxed = layout.memberTypes.empty() || layout.memberTypes[i].kind == BinaryType::Object;
        const Expect expect = layout.memberTypes.empty() ? Expect{} : Expect::Of(layout.memberTypes[i]);
        members.push_back(ReadRecordValue(depth, index, static_cast<std::uint32_t>(i), layoutIndex, boxed, expect));
      }
    }
    std::get<ClassObject>(graph_.objects[index].body).members = std::move(members);
    return index;
  }

  // A member type before it is copied: the names point into the input or into libraries_. Strings
  // are allocated only when InternLayout finds no match.
  struct TypeView {
    BinaryType kind;
    PrimitiveType primitive = PrimitiveType::Null;
    std::string_view className;
    std::string_view library;
  };

  // Compares a cached layout with the description in names_ and types_. The sizes are compared
  // first, which keeps the indexing in the loops within bounds, and a layout without types does
  // not match one that has members and types.
  bool Matches(const ClassLayout& l, std::string_view name, std::string_view library) const {
    if (l.name != name || l.library != library || l.memberNames.size() != names_.size() ||
        l.memberTypes.size() != types_.size()) {
      return false;
    }
    for (std::size_t i = 0; i < names_.size(); ++i) {
      if (l.memberNames[i] != names_[i]) return false;
    }
    for (std::size_t i = 0; i < types_.size(); ++i) {
      const MemberType& a = l.memberTypes[i];
      const TypeView& b = types_[i];
      if (a.kind != b.kind || a.primitive != b.primitive || a.className != b.className || a.library != b.library) {
        return false;
      }
    }
    return true;
  }

  // Saves describe the same few classes every time; sharing their layouts spares most of a read's allocations.
  std::shared_ptr<const ClassLayout> InternLayout(std::string_view name, std::string_view library) {
    // Outlives the Reader and serves later reads on the same thread, so no lock is needed. The
    // layouts are const because several graphs may share one.
    thread_local std::vector<std::shared_ptr<const ClassLayout>> recent;
    for (const auto& l : recent) {
      if (Matches(*l, name, library)) return l;
    }
    ClassLayout layout;
    layout.name = name;
    layout.library = library;
    layout.memberNames.assign(names_.begin(), names_.end());
    layout.memberTypes.reserve(types_.size());
    for (const TypeView& t : types_) {
      layout.memberTypes.push_back(
          MemberType{t.kind, t.primitive, std::string(t.className), std::string(t.library)});
    }
    auto shared = std::make_shared<const ClassLayout>(std::move(layout));
    // Drops the layout that was added first, not the one least recently used. A dropped layout
    // lives on for as long as a graph holds its pointer.
    if (recent.size() >= 32) recent.erase(recent.begin());
    recent.push_back(shared);
    return shared;
  }

  std::uint32_t ReadStringBody(std::size_t start) {
    const std::int32_t id = I32("ObjectId");
    const std::size_t idOffset = fieldStart_;
    std::string text = Lps("Value");
    const std::uint32_t index = graph_.AddString(std::move(text));
    graph_.objects[index].fileId = id;
    graph_.objects[index].offset = start;
    fieldStart_ = idOffset;
    RegisterId(id, index, "ObjectId");
    return index;
  }

  // Takes all four array kinds: first the element type and length, then checks on the length, then
  // the object is registered, and last the elements are read. As with classes, the object must be
  // registered before nested records are read.
  std::uint32_t ReadArrayBody(RecordKind kind, std::size_t start, int depth) {
    const std::int32_t id = I32("ObjectId");
    const std::size_t idOffset = fieldStart_;
    MemberType element;
    std::int32_t length = 0;
    if (kind == RecordKind::BinaryArray) {
      const std::uint8_t shape = U8("BinaryArrayTypeEnum");
      if (shape > 5) Fail("BinaryArrayTypeEnum", fmt::format("unknown array shape {}", shape));
      const std::int32_t rank = I32("Rank");
      if (rank != 1) Fail("Rank", fmt::format("arrays of rank {} are not supported", rank));
      length = I32("Lengths[0]");
      // Shapes 3 to 5 are the ones with lower bounds in the stream; with rank 1 there is exactly
      // one to read.
      if (shape >= 3) {
        const std::int32_t lower = I32("LowerBounds[0]");
        if (lower != 0) Fail("LowerBounds[0]", fmt::format("lower bound {} is not supported", lower));
      }
      element = ReadAdditionalInfo(ReadBinaryType("TypeEnum"), "AdditionalTypeInfo");
    } else {
      length = I32("Length");
      if (kind == RecordKind::ArraySinglePrimitive) {
        element = MemberType::Of(ReadPrimitiveType("PrimitiveTypeEnum"));
      } else if (kind == RecordKind::ArraySingleString) {
        element = MemberType::String();
      }
    }
    const std::size_t lengthField = fieldStart_;
    if (length < 0) FailAt(lengthField, fmt::format("negative array length {}", length), "Length");
    const auto n = static_cast<std::size_t>(length);
    if (element.kind == BinaryType::Primitive) {
      const auto size = static_cast<std::size_t>(PrimitiveSize(element.primitive));
      // Divides so that a large length cannot overflow a product. With 20 bytes left and 8-byte
      // elements, 20 / 8 = 2, so a length of 3 is refused.
      if (n > Left() / size) {
        FailAt(lengthField,
               fmt::format("truncated: {} {} elements need {} bytes, only {} left", n, PrimitiveTypeName(element.primitive),
                           n * size, Left()),
               "Length");
      }
    }
    fieldStart_ = lengthField;
    SpendValues(length, "Length");

    // Taken before `element` is moved into the graph below; it must not be read after that.
    const bool primitive = element.kind == BinaryType::Primitive;
    const PrimitiveType ptype = element.primitive;
    const bool boxedAllowed = element.kind == BinaryType::Object;
    const Expect elementExpect = Expect::Of(element);
    const std::uint32_t index = graph_.AddArray(std::move(element), {});
    graph_.objects[index].fileId = id;
    graph_.objects[index].offset = start;
    fieldStart_ = idOffset;
    RegisterId(id, index, "ObjectId");

    std::vector<Value> elements;
    // Reserves no more than the bytes left could fill one by one. A length of 1000000 with 50
    // bytes left reserves 51 slots; the vector grows further if runs of nulls really fill it.
    elements.reserve(std::min(n, Left() + 1));
    while (elements.size() < n) {
      const std::size_t i = elements.size();
      if (primitive) {
        elements.push_back(ReadPrimitive(ptype, "Elements"));
        continue;
      }
      // Runs of nulls are caught here because one record fills several slots, while
      // ReadRecordValue returns a single value. As a class member such a record is refused there.
      if (Left() > 0 && (data_[pos_] == static_cast<std::uint8_t>(RecordKind::ObjectNullMultiple256) ||
                         data_[pos_] == static_cast<std::uint8_t>(RecordKind::ObjectNullMultiple))) {
        const std::size_t runStart = pos_;
        const bool small = data_[pos_] == static_cast<std::uint8_t>(RecordKind::ObjectNullMultiple256);
        ++pos_;
        RecordScope scope(*this, small ? RecordKind::ObjectNullMultiple256 : RecordKind::ObjectNullMultiple,
                          runStart);
        const std::int64_t count = small ? U8("NullCount") : I32("NullCount");
        // With 10 elements declared and 4 read, a run may be 1 to 6 long. Testing for less than 1
        // first keeps a negative count from turning into a huge unsigned one.
        if (count < 1 || static_cast<std::size_t>(count) > n - i) {
          Fail("NullCount", fmt::format("a run of {} nulls does not fit the {} elements left in the array", count,
                                        n - i));
        }
        elements.insert(elements.end(), static_cast<std::size_t>(count), Value{Null{}});
        continue;
      }
      elements.push_back(ReadRecordValue(depth, index, static_cast<std::uint32_t>(i), kNoLayout, boxedAllowed,
                                         elementExpect));
    }
    std::get<ArrayObject>(graph_.objects[index].body).elements = std::move(elements);
    return index;
  }

  // A member or element given as a record: null, reference, string, boxed primitive, or an object in place.
  // `layout` names the owner's class for messages (kNoLayout for an array element).
  // A boxed primitive may only stand where the declared type is Object.
  Value ReadRecordValue(int depth, std::uint32_t owner, std::uint32_t slot, std::uint32_t layout, bool boxedAllowed,
                        Expect expect) {
    // A lambda, so that the name is put together only when an error needs it.
    auto what = [&] {
      return layout == kNoLayout ? fmt::format("array element {}", slot) : graph_.Layout(layout).memberNames[slot];
    };
    // Goes round again only after a library record, which may stand before the value but is not
    // one itself.
    for (;;) {
      const std::size_t start = pos_;
      const RecordKind kind = ReadKind();
      RecordScope scope(*this, kind, start);
      switch (kind) {
        case RecordKind::BinaryLibrary: ReadLibraryBody(); continue;
        case RecordKind::ObjectNull: return Null{};
        case RecordKind::MemberReference: {
          const std::int32_t id = I32("IdRef");
          // The target may not have been read yet, so the place and the expected type are noted,
          // and a placeholder fills the slot until ResolveReferences.
          fixups_.push_back(Fixup{owner, slot, id, start, expect});
          return ObjectRef{kPendingRef};
        }
        case RecordKind::MemberPrimitiveTyped: {
          // Leaves the switch and ends at the error below, as neither a class nor an array test
          // matches this kind.
          if (!boxedAllowed) break;
          const PrimitiveType p = ReadPrimitiveType("PrimitiveTypeEnum");
          return ReadPrimitive(p, "Value");
        }
        case RecordKind::BinaryObjectString: {
          const std::uint32_t index = ReadStringBody(start);
          CheckDeclared(expect, index, start, what);
          return ObjectRef{index};
        }
        default: break;
      }
      if (IsClassRecord(kind) || IsArrayRecord(kind)) {
        // Bounds the recursion through ReadClassBody and ReadArrayBody, and with it the call
        // stack. Top-level records have depth 0, so with a limit of 2 a third nested level is
        // refused.
        if (depth + 1 > limits_.maxDepth) {
          FailAt(start, fmt::format("records nested deeper than {} levels", limits_.maxDepth));
        }
        const std::uint32_t index = IsClassRecord(kind) ? ReadClassBody(kind, start, depth + 1, true)
                                                        : ReadArrayBody(kind, start, depth + 1);
        CheckDeclared(expect, index, start, what);
        return ObjectRef{index};
      }
      FailAt(start, fmt::format("a {} record cannot stand for {}", RecordKindName(kind), what()), "RecordTypeEnum");
    }
  }

  // Whether the object at `index` is what `expect` declares; an empty string when it is.
  std::string Mismatch(const Expect& expect, std::uint32_t index) const {
    const Object& o = graph_.objects[index];
    const auto* array = std::get_if<ArrayObject>(&o.body);
    bool ok = true;
    switch (expect.kind) {
      case BinaryType::String: ok = std::holds_alternative<StringObject>(o.body); break;
      case BinaryType::Class:
      case BinaryType::SystemClass:
        ok = expect.arrayClass ? array != nullptr : std::holds_alternative<ClassObject>(o.body);
        break;
      case BinaryType::PrimitiveArray:
        // The element types have to be equal; a Byte array does not pass where an Int32 array is
        // declared.
        ok = array != nullptr && array->element.kind == BinaryType::Primitive &&
             array->element.primitive == expect.primitive;
        break;
      case BinaryType::StringArray: ok = array != nullptr && array->element.kind == BinaryType::String; break;
      case BinaryType::ObjectArray: ok = array != nullptr && array->element.kind == BinaryType::Object; break;
      default: break;
    }
    if (ok) return {};
    std::string found = "an array";
    if (const auto* c = std::get_if<ClassObject>(&o.body)) found = fmt::format("a {} record", graph_.LayoutOf(*c).name);
    if (std::holds_alternative<StringObject>(o.body)) found = "a string";
    return fmt::format("declared as {}, but it holds {} (id {})", expect.Name(), found, o.fileId);
  }

  template <class What>
  void CheckDeclared(const Expect& expect, std::uint32_t index, std::size_t start, const What& what) const {
    // Used for objects read in place, once they are complete. References get the same check in
    // ResolveReferences, when their target is known.
    std::string problem = Mismatch(expect, index);
    if (!problem.empty()) FailAt(start, what() + " is " + problem, what());
  }

  void ResolveReferences() {
    // Goes in stream order, so the earliest bad reference is the one reported. By now the member
    // and element lists have been moved into their objects, which makes each noted slot a valid
    // index.
    for (const Fixup& f : fixups_) {
      const std::uint32_t target = Lookup(f.id);
      if (target == kPendingRef) {
        throw CodecFailure(
            Error{f.offset, "MemberReference", "IdRef", fmt::format("no object has id {}", f.id)});
      }
      if (std::string problem = Mismatch(f.expect, target); !problem.empty()) {
        const Object& owner = graph_.objects[f.owner];
        std::string field = fmt::format("array element {}", f.slot);
        if (const auto* c = std::get_if<ClassObject>(&owner.body)) field = graph_.Layout(c->layout).memberNames[f.slot];
        throw CodecFailure(Error{f.offset, "MemberReference", field,
                                 fmt::format("{} is {}, by reference", field, problem)});
      }
      Object& owner = graph_.objects[f.owner];
      if (auto* c = std::get_if<ClassObject>(&owner.body)) {
        c->members[f.slot] = ObjectRef{target};
      } else {
        std::get<ArrayObject>(owner.body).elements[f.slot] = ObjectRef{target};
      }
    }
  }

  // Null for objects that hold no values, such as strings.
  static const std::vector<Value>* Children(const Object& o) {
    if (const auto* c = std::get_if<ClassObject>(&o.body)) return &c->members;
    if (const auto* a = std::get_if<ArrayObject>(&o.body)) return &a->elements;
    return nullptr;
  }

  std::string Describe(std::uint32_t index) const {
    const Object& o = graph_.objects[index];
    if (const auto* c = std::get_if<ClassObject>(&o.body)) {
      return fmt::format("{} (id {})", graph_.Layout(c->layout).name, o.fileId);
    }
    return fmt::format("object id {}", o.fileId);
  }

  // Depth-first from the root without recursion: refuses cycles and graphs deeper than the limit, so every
  // later walk over the graph may recurse safely.
  void CheckShape() {
    // White is not yet seen, grey is on the path being walked, and black is finished. Meeting a
    // grey object again means that the path leads back into itself.
    enum : std::uint8_t { kWhite, kGrey, kBlack };
    std::vector<std::uint8_t> state(graph_.objects.size(), kWhite);
    // `next` remembers where to go on once a child is done. The pointers into the value lists stay
    // valid because the graph is not changed during the walk.
    struct Frame {
      std::uint32_t index;
      const Value* next;
      const Value* end;
    };
    auto frameOf = [&](std::uint32_t index) {
      const Object& o = graph_.objects[index];
      const std::vector<Value>* kids = Children(o);
      // Primitive arrays hold no references; skip them whole.
      const auto* a = std::get_if<ArrayObject>(&o.body);
      if (kids == nullptr || kids->empty() || (a != nullptr && a->element.kind == BinaryType::Primitive)) {
        // Equal pointers make the frame finished at once, so the object is popped without its
        // values being scanned.
        return Frame{index, nullptr, nullptr};
      }
      return Frame{index, kids->data(), kids->data() + kids->size()};
    };
    std::vector<Frame> stack;
    stack.reserve(16);
    stack.push_back(frameOf(graph_.root));
    state[graph_.root] = kGrey;
    while (!stack.empty()) {
      Frame& top = stack.back();
      const ObjectRef* ref = nullptr;
      while (top.next != top.end) {
        const auto* r = std::get_if<ObjectRef>(top.next++);
        if (r != nullptr && state[r->index] != kBlack) {
          ref = r;
          break;
        }
      }
      if (ref == nullptr) {
        state[top.index] = kBlack;
        stack.pop_back();
        continue;
      }
      if (state[ref->index] == kGrey) {
        throw CodecFailure(Error{graph_.objects[ref->index].offset, "", "",
                                 fmt::format("reference cycle: {} is reached again from {}", Describe(ref->index),
                                             Describe(top.index))});
      }
      if (static_cast<int>(stack.size()) > limits_.maxDepth) {
        throw CodecFailure(Error{graph_.objects[ref->index].offset, "", "",
                                 fmt::format("records nested deeper than {} levels", limits_.maxDepth)});
      }
      state[ref->index] = kGrey;
      // May move the frames, so `top` must not be used after this line.
      stack.push_back(frameOf(ref->index));
    }
  }

  // Holds the owner as an index, not a pointer, since the object list can still grow. `offset` is
  // where the reference record starts, for messages.
  struct Fixup {
    std::uint32_t owner;
    std::uint32_t slot;
    std::int32_t id;
    std::size_t offset;
    Expect expect;
  };

  std::span<const std::uint8_t> data_;
  ReadLimits limits_;
  // Offset of the next unread byte; never more than data_.size().
  std::size_t pos_ = 0;
  std::size_t fieldStart_ = 0;
  std::size_t valueBudget_;
  RecordKind kind_ = RecordKind::SerializedStreamHeader;
  std::size_t recordStart_ = 0;
  bool inRecord_ = false;
  std::int32_t rootId_ = 0;
  Graph graph_;
  std::vector<std::string_view> names_;
  std::vector<TypeView> types_;
  std::vector<std::uint32_t> dense_;
  // Slot n stands for id -n. Starts empty and is sized on the first negative id.
  std::vector<std::uint32_t> denseNegative_;
  std::unordered_map<std::int32_t, std::uint32_t> ids_;
  std::unordered_map<std::int32_t, std::string> libraries_;
  std::vector<Fixup> fixups_;
};

}  // namespace

// The boundary where exceptions become a result. The graph and `ok` are set only after Run has
// returned, so a failed read does not hand out a half-built graph.
ReadResult Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
  ReadResult result;
  try {
    result.graph = Reader(bytes, limits).Run();
    result.ok = true;
  } catch (const CodecFailure& f) {
    result.error = f.error;
  } catch (const std::bad_alloc&) {
    // The allocation that failed says nothing about a place in the stream, so the offset is 0 and
    // the record and field stay empty.
    result.error = Error{0, "", "", "out of memory while reading the stream"};
  }
  return result;
}

}  // namespace sky::nrbf
