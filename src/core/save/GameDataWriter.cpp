#include "core/save/GameDataLayouts.h"

#include <bit>
#include <cstring>
#include <unordered_map>

namespace sky::savefile {
namespace {

using nrbf::PrimitiveType;
using nrbf::RecordKind;
using schema::Stream;

// Arrays of Int32 and Single are copied to the stream as they lie in memory.
static_assert(std::endian::native == std::endian::little);

// ---- GameData -> bytes, directly ----------------------------------------------------------------------------
//
// The same records, ids and order as building the graph and writing it (a test holds the two to the same
// bytes), without the graph in between: a save is written after every currency change.

class DirectWriter {
 public:
  explicit DirectWriter(std::vector<std::uint8_t>& out) : out_(out), headers_(ClassHeaders()) {}

  void Write(const GameData& d) {
    U8(0);  // header: root 1, header -1, version 1.0
    I32(1);
    I32(-1);
    I32(1);
    I32(0);
    const std::int32_t root = ++counter_;
    U8(static_cast<std::uint8_t>(RecordKind::BinaryLibrary));
    ++counter_;  // the library: kLibraryId
    I32(kLibraryId);
    Lps(kGameDataLibrary);
    WriteRecord(d, root);
    for (std::size_t head = 0; head < queue_.size(); ++head) {
      const Pending p = queue_[head];
      (this->*p.write)(p.object, p.id);
    }
    U8(static_cast<std::uint8_t>(RecordKind::MessageEnd));
  }

 private:
  using WriteFn = void (DirectWriter::*)(const void*, std::int32_t);
  struct Pending {
    WriteFn write;
    const void* object;
    std::int32_t id;
  };

  void U8(std::uint8_t v) { out_.push_back(v); }
  void I32(std::int32_t v) { AppendI32(out_, v); }
  void Single(float v) { I32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(v))); }
  void Lps(std::string_view s) { AppendLps(out_, s); }
  void Str(const NullableString& s) {
    if (!s) {
      U8(static_cast<std::uint8_t>(RecordKind::ObjectNull));
      return;
    }
    U8(static_cast<std::uint8_t>(RecordKind::BinaryObjectString));
    I32(++counter_);
    Lps(*s);
  }

  // The first object of a class carries its members and types; later ones name the first one's id.
  void ClassHeader(int slot, std::int32_t id, bool system = false) {
    if (meta_[slot] != 0) {
      U8(static_cast<std::uint8_t>(RecordKind::ClassWithId));
      I32(id);
      I32(meta_[slot]);
      return;
    }
    meta_[slot] = id;
    U8(static_cast<std::uint8_t>(system ? RecordKind::SystemClassWithMembersAndTypes
                                        : RecordKind::ClassWithMembersAndTypes));
    I32(id);
    const std::vector<std::uint8_t>& h = headers_[static_cast<std::size_t>(slot)];
    out_.insert(out_.end(), h.begin(), h.end());
  }

  // A member that refers to an object: null, a reference to one already met, or a new id and a queued write.
  void RefTo(WriteFn write, const void* object, bool mayRepeat) {
    if (object == nullptr) {
      U8(static_cast<std::uint8_t>(RecordKind::ObjectNull));
      return;
    }
    if (mayRepeat) {
      if (auto it = seen_.find(object); it != seen_.end()) {
        U8(static_cast<std::uint8_t>(RecordKind::MemberReference));
        I32(it->second);
        return;
      }
    }
    const std::int32_t id = ++counter_;
    if (mayRepeat) seen_.emplace(object, id);
    queue_.push_back({write, object, id});
    U8(static_cast<std::uint8_t>(RecordKind::MemberReference));
    I32(id);
  }

  template <class R>
  void WriteRecord(const R& r, std::int32_t id) {
    ClassHeader(kIndexOf<R>, id);
    schema::ForEachMember<R>([&](const auto& m) { WriteMember(m, r.*m.field); });
  }
  template <class R>
  void WriteRecordAt(const void* object, std::int32_t id) {
    WriteRecord(*static_cast<const R*>(object), id);
  }

  template <class M>
  void WriteMember(const M&, const typename M::Field& v) {
    constexpr Stream s = M::kStream;
    if constexpr (s == Stream::Int32) I32(v);
    if constexpr (s == Stream::Single) Single(v);
    if constexpr (s == Stream::Boolean) U8(v ? 1 : 0);
    if constexpr (s == Stream::String) Str(v);
    if constexpr (s == Stream::Int32Array) RefTo(&DirectWriter::WritePrimitives<std::int32_t>, v ? &*v : nullptr, false);
    if constexpr (s == Stream::SingleArray) RefTo(&DirectWriter::WritePrimitives<float>, v ? &*v : nullptr, false);
    if constexpr (s == Stream::Record) {
      RefTo(&DirectWriter::WriteRecordAt<typename M::Element>, v.get(), v.use_count() > 1);
    }
    if constexpr (s == Stream::RecordArray) {
      RefTo(&DirectWriter::WriteRecordArray<typename M::Element>, v ? &*v : nullptr, false);
    }
    if constexpr (s == Stream::Table) RefTo(&DirectWriter::WriteDictionary, v ? &*v : nullptr, false);
  }

  void NullRun(std::size_t run) {
    if (run == 1) {
      U8(static_cast<std::uint8_t>(RecordKind::ObjectNull));
    } else if (run < 256) {
      U8(static_cast<std::uint8_t>(RecordKind::ObjectNullMultiple256));
      U8(static_cast<std::uint8_t>(run));
    } else {
      U8(static_cast<std::uint8_t>(RecordKind::ObjectNullMultiple));
      I32(static_cast<std::int32_t>(run));
    }
  }

  template <class T>
  void WritePrimitives(const void* object, std::int32_t id) {
    const auto& a = *static_cast<const std::vector<T>*>(object);
    U8(static_cast<std::uint8_t>(RecordKind::ArraySinglePrimitive));
    I32(id);
    I32(static_cast<std::int32_t>(a.size()));
    U8(static_cast<std::uint8_t>(std::is_same_v<T, float> ? PrimitiveType::Single : PrimitiveType::Int32));
    const std::size_t at = out_.size();
    out_.resize(at + 4 * a.size());
    if (!a.empty()) std::memcpy(out_.data() + at, a.data(), 4 * a.size());  // little-endian, as the format
  }

  template <class T>
  void WriteRecordArray(const void* object, std::int32_t id) {
    const auto& a = *static_cast<const std::vector<std::shared_ptr<T>>*>(object);
    U8(static_cast<std::uint8_t>(RecordKind::BinaryArray));
    I32(id);
    U8(0);  // single
    I32(1);
    I32(static_cast<std::int32_t>(a.size()));
    U8(static_cast<std::uint8_t>(nrbf::BinaryType::Class));
    Lps(schema::Record<T>::kName);
    I32(kLibraryId);
    std::size_t run = 0;
    for (const auto& p : a) {
      if (!p) {
        ++run;
        continue;
      }
      if (run != 0) NullRun(run);
      run = 0;
      RefTo(&DirectWriter::WriteRecordAt<T>, p.get(), p.use_count() > 1);
    }
    if (run != 0) NullRun(run);
  }

  void WriteDictionary(const void* object, std::int32_t id) {
    const auto& t = *static_cast<const StringIntTable*>(object);
    const nrbf::StringIntPairs shape{{}, t.Version(), t.HashSize()};
    const bool withPairs = t.Size() > 0 || nrbf::DictionaryHasPairs(shape);
    ClassHeader(withPairs ? kSlotDictionary : kSlotDictionaryWithoutPairs, id, true);
    I32(t.Version());
    RefTo(&DirectWriter::WriteComparer, &t, false);
    I32(withPairs ? (t.HashSize() > 0 ? t.HashSize() : nrbf::DictionaryHashSize(std::max<std::size_t>(t.Size(), 1)))
                  : 0);
    if (withPairs) RefTo(&DirectWriter::WritePairs, &t, false);
  }

  void WriteComparer(const void*, std::int32_t id) { ClassHeader(kSlotComparer, id, true); }

  void WritePairs(const void* object, std::int32_t id) {
    const auto& t = *static_cast<const StringIntTable*>(object);
    U8(static_cast<std::uint8_t>(RecordKind::BinaryArray));
    I32(id);
    U8(0);
    I32(1);
    I32(static_cast<std::int32_t>(t.Size()));
    U8(static_cast<std::uint8_t>(nrbf::BinaryType::SystemClass));
    Lps(nrbf::kStringIntPairClass);
    for (const auto& [key, value] : t.Pairs()) {
      // structs are written in place with ids of their own, negated
      ClassHeader(kSlotPair, -(++counter_), true);
      U8(static_cast<std::uint8_t>(RecordKind::BinaryObjectString));
      I32(++counter_);
      Lps(key);
      I32(value);
    }
  }

  std::vector<std::uint8_t>& out_;
  const ClassHeaderTable& headers_;
  std::int32_t counter_ = 0;
  std::int32_t meta_[kClassCount] = {};
  std::vector<Pending> queue_;
  std::unordered_map<const void*, std::int32_t> seen_;
};

}  // namespace

void WriteGameData(const GameData& data, std::vector<std::uint8_t>& out) { DirectWriter(out).Write(data); }

}  // namespace sky::savefile
