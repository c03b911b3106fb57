#include "core/save/GameDataLayouts.h"

#include <algorithm>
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

// About how many bytes a save of `d` takes, so the output grows once at most.
std::size_t EstimateBytes(const GameData& d) {
  std::size_t n = 2048;  // header, library and the class descriptions
  if (d.jets) n += 40 * d.jets->size();
  if (d.chapters) {
    for (const auto& c : *d.chapters) n += 64 + (c && c->c_levels ? 48 * c->c_levels->size() : 0);
  }
  if (d.player && d.player->playerData) n += 24 * d.player->playerData->Size();
  return n;
}

class DirectWriter {
 public:
  explicit DirectWriter(std::vector<std::uint8_t>& out) : out_(out), headers_(ClassHeaders()) {}

  void Write(const GameData& d) {
    out_.resize(EstimateBytes(d));
    p_ = out_.data();
    end_ = p_ + out_.size();
    queue_.reserve(64);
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
    out_.resize(static_cast<std::size_t>(p_ - out_.data()));
  }

 private:
  using WriteFn = void (DirectWriter::*)(const void*, std::int32_t);
  struct Pending {
    WriteFn write;
    const void* object;
    std::int32_t id;
  };

  // Values go straight into the output, grown (rarely: it starts at the estimate) when it is full.
  std::uint8_t* Room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - p_) < n) {
      const auto used = static_cast<std::size_t>(p_ - out_.data());
      out_.resize(std::max(2 * out_.size(), used + n + 1024));
      p_ = out_.data() + used;
      end_ = out_.data() + out_.size();
    }
    std::uint8_t* at = p_;
    p_ += n;
    return at;
  }
  void Bytes(const void* data, std::size_t n) {
    if (n != 0) std::memcpy(Room(n), data, n);
  }
  void U8(std::uint8_t v) { *Room(1) = v; }
  void I32(std::int32_t v) { std::memcpy(Room(4), &v, 4); }  // little-endian, as the format
  void Single(float v) { I32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(v))); }
  void Lps(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    do {
      std::uint8_t b = n & 0x7F;
      n >>= 7;
      if (n != 0) b |= 0x80;
      U8(b);
    } while (n != 0);
    Bytes(s.data(), s.size());
  }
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
    Bytes(h.data(), h.size());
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
    std::uint8_t record[5];
    Bytes(record, nrbf::EncodeNullRun(run, record));
  }

  template <class T>
  void WritePrimitives(const void* object, std::int32_t id) {
    const auto& a = *static_cast<const std::vector<T>*>(object);
    U8(static_cast<std::uint8_t>(RecordKind::ArraySinglePrimitive));
    I32(id);
    I32(static_cast<std::int32_t>(a.size()));
    U8(static_cast<std::uint8_t>(std::is_same_v<T, float> ? PrimitiveType::Single : PrimitiveType::Int32));
    Bytes(a.data(), 4 * a.size());  // little-endian, as the format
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
  std::uint8_t* p_ = nullptr;
  std::uint8_t* end_ = nullptr;
  const ClassHeaderTable& headers_;
  std::int32_t counter_ = 0;
  std::int32_t meta_[kClassCount] = {};
  std::vector<Pending> queue_;
  std::unordered_map<const void*, std::int32_t> seen_;
};

}  // namespace

void WriteGameData(const GameData& data, std::vector<std::uint8_t>& out) { DirectWriter(out).Write(data); }

}  // namespace sky::savefile
