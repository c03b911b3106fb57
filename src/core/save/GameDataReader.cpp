#include "core/save/GameDataCodec.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <unordered_set>

#include "core/nrbf/NrbfReader.h"
#include "core/save/GameDataLayouts.h"

namespace sky {
namespace {

using nrbf::PrimitiveType;
using nrbf::RecordKind;
using savefile::kIndexOf;
using savefile::kLibraryId;
using schema::Stream;

// Arrays of Int32 and Single are copied from the stream as they lie in memory.
static_assert(std::endian::native == std::endian::little);

// ---- bytes -> GameData, directly ----------------------------------------------------------------------------
//
// Reads the stream as the standard writer (and the direct writer) lays out a save, straight into the records: the
// header, the game's library, the root, then every object the root reaches, once each at top level after the
// references to it, a class in full the first time and by id after. Whatever is laid out otherwise, valid or
// not, is declined here and read by the generic reader, which accepts what the standard reader accepts and
// says what is wrong with the rest. What this reader takes, the generic one takes the same (the fuzz target and
// the tests hold the two to that).

struct Declined {};

bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    const int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) return false;
    std::uint32_t cp = c & (0x7Fu >> (extra + 1));
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // no overlong forms, UTF-16 surrogates or code points past U+10FFFF
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

class DirectReader {
 public:
  explicit DirectReader(std::span<const std::uint8_t> bytes)
      : p_(bytes.data()), end_(bytes.data() + bytes.size()), size_(bytes.size()), headers_(savefile::ClassHeaders()) {}

  void Read(GameData& out) {
    const nrbf::ReadLimits limits;
    if (size_ > limits.maxBytes) throw Declined{};
    budget_ = std::min(limits.valuesPerByte * size_ + 1024, limits.maxValues);
    ids_.reserve(size_ / 12 + 8);
    slots_.reserve(size_ / 32 + 8);
    if (U8() != 0) throw Declined{};
    const std::int32_t root = I32();
    I32();  // header id
    if (I32() != 1 || I32() != 0) throw Declined{};
    if (U8() != Kind(RecordKind::BinaryLibrary) || I32() != kLibraryId || Lps() != kGameDataLibrary) {
      throw Declined{};
    }
    if (U8() != Kind(RecordKind::ClassWithMembersAndTypes)) throw Declined{};
    const std::int32_t id = I32();
    if (id != root) throw Declined{};
    Define(id, kDefined);
    ClassStart(Kind(RecordKind::ClassWithMembersAndTypes), kIndexOf<GameData>, id);
    Spend(schema::kMemberCount<GameData>);
    ReadMembers(out);
    for (;;) {
      const std::uint8_t record = U8();
      if (record == Kind(RecordKind::MessageEnd)) break;
      ReadObject(record, I32());
    }
    if (p_ != end_ || pending_ != 0) throw Declined{};
    FinishTable();
  }

 private:
  // What an id was referred to as (or, for one written in place, what it is).
  enum : std::uint8_t {
    kUnused,
    kDefined,  // written in place, not to be referred to
    kString,
    kIntArray,
    kSingleArray,
    kIsTable,
    kIsComparer,
    kIsPairArray,
    kRecord = 16,                           // + the class index
    kRecordArray = kRecord + schema::kRecordCount,  // + the class index
  };
  struct IdEntry {
    std::uint8_t kind = kUnused;
    bool defined = false;
    std::uint32_t head = 0;  // pending: the first slot waiting for it; a string: its index in views_
  };
  struct Slot {
    void* field;
    std::uint32_t next;
  };
  static constexpr std::uint32_t kNoSlot = 0xFFFFFFFF;

  static constexpr std::uint8_t Kind(RecordKind k) { return static_cast<std::uint8_t>(k); }

  template <class M>
  static constexpr std::uint8_t KindOf() {
    constexpr Stream s = M::kStream;
    if constexpr (s == Stream::Int32Array) {
      return kIntArray;
    } else if constexpr (s == Stream::SingleArray) {
      return kSingleArray;
    } else if constexpr (s == Stream::Table) {
      return kIsTable;
    } else if constexpr (s == Stream::Record) {
      return kRecord + kIndexOf<typename M::Element>;
    } else {
      static_assert(s == Stream::RecordArray);
      return kRecordArray + kIndexOf<typename M::Element>;
    }
  }

  void Need(std::size_t n) const {
    if (static_cast<std::size_t>(end_ - p_) < n) throw Declined{};
  }
  std::uint8_t U8() {
    Need(1);
    return *p_++;
  }
  std::int32_t I32() {
    Need(4);
    std::int32_t v;
    std::memcpy(&v, p_, 4);
    p_ += 4;
    return v;
  }
  std::string_view Lps() {
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
      const std::uint8_t b = U8();
      if (i == 4 && (b & 0xF8) != 0) throw Declined{};
      length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
      if ((b & 0x80) == 0) break;
    }
    Need(length);
    const std::string_view s(reinterpret_cast<const char*>(p_), length);
    p_ += length;
    return s;
  }
  // A string value: checked, where names above are compared with the game's own.
  std::string_view Text() {
    const std::string_view s = Lps();
    for (unsigned char c : s) {
      if (c >= 0x80) {
        if (!IsValidUtf8(s)) throw Declined{};
        break;
      }
    }
    return s;
  }
  void Expect(const std::vector<std::uint8_t>& bytes) {
    if (static_cast<std::size_t>(end_ - p_) < bytes.size() || std::memcmp(p_, bytes.data(), bytes.size()) != 0) {
      throw Declined{};
    }
    p_ += bytes.size();
  }
  bool Match(const std::vector<std::uint8_t>& bytes) {
    if (static_cast<std::size_t>(end_ - p_) < bytes.size() || std::memcmp(p_, bytes.data(), bytes.size()) != 0) {
      return false;
    }
    p_ += bytes.size();
    return true;
  }
  // The generic reader's budget of values per byte, spent the same way.
  void Spend(std::size_t n) {
    if (n > budget_) throw Declined{};
    budget_ -= n;
  }

  IdEntry& Entry(std::int32_t id) {
    if (id <= 0 || static_cast<std::size_t>(id) > size_) throw Declined{};
    const auto at = static_cast<std::size_t>(id);
    if (at >= ids_.size()) ids_.resize(at + 1);
    return ids_[at];
  }
  // An object written in place (the root, strings, the currency pairs).
  void Define(std::int32_t id, std::uint8_t kind, std::uint32_t head = 0) {
    if (id < 0) {
      // in-place structs have negative ids; they only need to be unique
      const auto at = static_cast<std::size_t>(-static_cast<std::int64_t>(id));
      if (at > size_) throw Declined{};
      if (at >= negative_.size()) negative_.resize(at + 1, false);
      if (negative_[at]) throw Declined{};
      negative_[at] = true;
      return;
    }
    IdEntry& e = Entry(id);
    if (e.kind != kUnused) throw Declined{};
    e = {kind, true, head};
  }
  void DefineString(std::int32_t id, std::string_view s) {
    Define(id, kString, static_cast<std::uint32_t>(views_.size()));
    views_.push_back(s);
  }
  std::string_view StringAt(std::int32_t id) {
    const IdEntry& e = Entry(id);
    if (e.kind != kString) throw Declined{};
    return views_[e.head];
  }
  // A reference to an object still to come. Only records may be referred to more than once.
  void Refer(std::int32_t id, std::uint8_t kind, void* field) {
    IdEntry& e = Entry(id);
    if (e.kind == kUnused) {
      e = {kind, false, kNoSlot};
      ++pending_;
    } else if (e.kind != kind || e.defined || kind < kRecord || kind >= kRecordArray) {
      throw Declined{};
    }
    slots_.push_back({field, e.head});
    e.head = static_cast<std::uint32_t>(slots_.size() - 1);
  }

  // The record of the first object of a class carries the layout (exactly the game's); later ones name it.
  void ClassStart(std::uint8_t record, int slot, std::int32_t id) {
    const bool system = slot >= schema::kRecordCount;
    if (record == Kind(system ? RecordKind::SystemClassWithMembersAndTypes : RecordKind::ClassWithMembersAndTypes)) {
      Expect(headers_[static_cast<std::size_t>(slot)]);
      if (meta_[slot] == 0) meta_[slot] = id;
    } else if (record == Kind(RecordKind::ClassWithId)) {
      const std::int32_t meta = I32();
      if (meta == 0 || meta != meta_[slot]) throw Declined{};
    } else {
      throw Declined{};
    }
  }

  template <class R>
  void ReadMembers(R& r) {
    schema::ForEachMember<R>([&](const auto& m) { ReadMember(m, r.*m.field); });
  }

  template <class M>
  void ReadMember(const M&, typename M::Field& v) {
    constexpr Stream s = M::kStream;
    if constexpr (s == Stream::Int32) {
      v = I32();
    } else if constexpr (s == Stream::Single) {
      v = std::bit_cast<float>(I32());
    } else if constexpr (s == Stream::Boolean) {
      v = U8() != 0;
    } else if constexpr (s == Stream::String) {
      switch (U8()) {
        case Kind(RecordKind::BinaryObjectString): {
          const std::int32_t id = I32();
          const std::string_view text = Text();
          DefineString(id, text);
          v.emplace(text);
          return;
        }
        case Kind(RecordKind::MemberReference): v.emplace(StringAt(I32())); return;
        case Kind(RecordKind::ObjectNull): return;
        default: throw Declined{};
      }
    } else {
      const std::uint8_t record = U8();
      if (record == Kind(RecordKind::ObjectNull)) return;
      if (record != Kind(RecordKind::MemberReference)) throw Declined{};
      Refer(I32(), KindOf<M>(), &v);
    }
  }

  // A top-level object: one referred to before, read into the places waiting for it.
  void ReadObject(std::uint8_t record, std::int32_t id) {
    IdEntry& e = Entry(id);
    if (e.kind == kUnused || e.defined) throw Declined{};
    e.defined = true;
    --pending_;
    const std::uint8_t kind = e.kind;
    const std::uint32_t head = e.head;
    const bool array = record == Kind(RecordKind::BinaryArray);
    if (kind >= kRecordArray) {
      if (!array) throw Declined{};
      schema::WithRecord(kind - kRecordArray, [&](auto t) { ReadRecordArray<typename decltype(t)::type>(head); });
    } else if (kind >= kRecord) {
      schema::WithRecord(kind - kRecord, [&](auto t) { ReadRecord<typename decltype(t)::type>(record, id, head); });
    } else if (kind == kIntArray || kind == kSingleArray) {
      if (record != Kind(RecordKind::ArraySinglePrimitive)) throw Declined{};
      if (kind == kIntArray) {
        ReadPrimitives<std::int32_t>(head, PrimitiveType::Int32);
      } else {
        ReadPrimitives<float>(head, PrimitiveType::Single);
      }
    } else if (kind == kIsTable) {
      ReadTable(record, head);
    } else if (kind == kIsComparer) {
      ClassStart(record, savefile::kSlotComparer, id);
    } else if (kind == kIsPairArray) {
      if (!array) throw Declined{};
      ReadPairs();
    } else {
      throw Declined{};
    }
  }

  template <class R>
  void ReadRecord(std::uint8_t record, std::int32_t id, std::uint32_t head) {
    ClassStart(record, kIndexOf<R>, id);
    Spend(schema::kMemberCount<R>);
    auto object = std::make_shared<R>();
    for (std::uint32_t s = head; s != kNoSlot; s = slots_[s].next) {
      *static_cast<std::shared_ptr<R>*>(slots_[s].field) = object;
    }
    ReadMembers(*object);
  }

  // Shape single, rank 1: the length.
  std::size_t ArrayStart() {
    if (U8() != 0 || I32() != 1) throw Declined{};
    const std::int32_t n = I32();
    if (n < 0) throw Declined{};
    return static_cast<std::size_t>(n);
  }

  template <class R>
  void ReadRecordArray(std::uint32_t head) {
    auto& field = *static_cast<NullableArray<std::shared_ptr<R>>*>(slots_[head].field);
    const std::size_t n = ArrayStart();
    if (U8() != static_cast<std::uint8_t>(nrbf::BinaryType::Class) || Lps() != schema::Record<R>::kName ||
        I32() != kLibraryId) {
      throw Declined{};
    }
    Spend(n);
    std::vector<std::shared_ptr<R>>& a = field.emplace(n);
    for (std::size_t i = 0; i < n;) {
      switch (U8()) {
        case Kind(RecordKind::MemberReference): Refer(I32(), kRecord + kIndexOf<R>, &a[i++]); break;
        case Kind(RecordKind::ObjectNull): ++i; break;
        case Kind(RecordKind::ObjectNullMultiple256): i += NullRun(U8(), n - i); break;
        case Kind(RecordKind::ObjectNullMultiple): i += NullRun(I32(), n - i); break;
        default: throw Declined{};
      }
    }
  }
  static std::size_t NullRun(std::int64_t count, std::size_t left) {
    if (count < 1 || static_cast<std::size_t>(count) > left) throw Declined{};
    return static_cast<std::size_t>(count);
  }

  template <class T>
  void ReadPrimitives(std::uint32_t head, PrimitiveType type) {
    auto& field = *static_cast<NullableArray<T>*>(slots_[head].field);
    const std::int32_t n = I32();
    if (n < 0 || U8() != static_cast<std::uint8_t>(type)) throw Declined{};
    const auto count = static_cast<std::size_t>(n);
    if (count > static_cast<std::size_t>(end_ - p_) / 4) throw Declined{};
    Spend(count);
    std::vector<T>& a = field.emplace(count);
    if (count != 0) std::memcpy(a.data(), p_, 4 * count);  // little-endian, as the format
    p_ += 4 * count;
  }

  // The currency table: the dictionary record, its comparer and its pairs, in whatever order they come.
  void ReadTable(std::uint8_t record, std::uint32_t head) {
    if (table_ != nullptr || record != Kind(RecordKind::SystemClassWithMembersAndTypes)) throw Declined{};
    table_ = static_cast<std::optional<StringIntTable>*>(slots_[head].field);
    const bool withPairs = Match(headers_[savefile::kSlotDictionary]);
    if (!withPairs) Expect(headers_[savefile::kSlotDictionaryWithoutPairs]);
    Spend(withPairs ? 4 : 3);
    tableVersion_ = I32();
    if (U8() != Kind(RecordKind::MemberReference)) throw Declined{};
    Refer(I32(), kIsComparer, nullptr);
    tableHashSize_ = I32();
    bool pairs = false;
    if (withPairs) {
      const std::uint8_t k = U8();
      if (k == Kind(RecordKind::MemberReference)) {
        Refer(I32(), kIsPairArray, nullptr);
        pairs = true;
      } else if (k != Kind(RecordKind::ObjectNull)) {
        throw Declined{};
      }
    }
    // as the standard reader: no negative bucket count, and the pairs are there whenever there are buckets
    if (tableHashSize_ < 0 || (tableHashSize_ > 0 && !pairs)) throw Declined{};
  }

  void ReadPairs() {
    const std::size_t n = ArrayStart();
    if (U8() != static_cast<std::uint8_t>(nrbf::BinaryType::SystemClass) || Lps() != nrbf::kStringIntPairClass) {
      throw Declined{};
    }
    Spend(n);
    pairs_.reserve(std::min(n, static_cast<std::size_t>(end_ - p_)));
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint8_t record = U8();
      const std::int32_t id = I32();
      if (id == 0) throw Declined{};
      Define(id, kDefined);
      ClassStart(record, savefile::kSlotPair, id);
      Spend(2);
      std::string_view key;
      switch (U8()) {
        case Kind(RecordKind::BinaryObjectString): {
          const std::int32_t keyId = I32();
          key = Text();
          DefineString(keyId, key);
          break;
        }
        case Kind(RecordKind::MemberReference): key = StringAt(I32()); break;
        default: throw Declined{};
      }
      pairs_.emplace_back(key, I32());
    }
  }

  void FinishTable() {
    if (table_ == nullptr) return;
    std::vector<StringIntTable::Pair> pairs;
    if (tableHashSize_ > 0) {  // with no buckets the standard reader ignores the pairs
      // A key may not repeat.
      if (pairs_.size() <= 16) {
        for (std::size_t i = 0; i < pairs_.size(); ++i) {
          for (std::size_t j = 0; j < i; ++j) {
            if (pairs_[i].first == pairs_[j].first) throw Declined{};
          }
        }
      } else {
        std::unordered_set<std::string_view> seen;
        seen.reserve(pairs_.size());
        for (const auto& p : pairs_) {
          if (!seen.insert(p.first).second) throw Declined{};
        }
      }
      pairs.reserve(pairs_.size());
      for (const auto& [key, value] : pairs_) pairs.emplace_back(std::string(key), value);
    }
    table_->emplace(std::move(pairs), tableVersion_, tableHashSize_);
  }

  const std::uint8_t* p_;
  const std::uint8_t* end_;
  std::size_t size_;
  const savefile::ClassHeaderTable& headers_;
  std::size_t budget_ = 0;
  std::int32_t meta_[savefile::kClassCount] = {};
  std::vector<IdEntry> ids_;
  std::vector<bool> negative_;
  std::vector<Slot> slots_;
  std::vector<std::string_view> views_;
  std::size_t pending_ = 0;
  std::optional<StringIntTable>* table_ = nullptr;
  std::int32_t tableVersion_ = 0;
  std::int32_t tableHashSize_ = 0;
  std::vector<std::pair<std::string_view, std::int32_t>> pairs_;
};

}  // namespace

bool DecodeGameDataDirect(std::span<const std::uint8_t> bytes, GameData& out) {
  GameData d;
  try {
    DirectReader(bytes).Read(d);
  } catch (const Declined&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  out = std::move(d);
  return true;
}

}  // namespace sky
