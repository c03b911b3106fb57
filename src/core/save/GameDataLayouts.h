// The saved classes as the file describes them, built once from the member tables: the layouts for the graph
// mapping, the bytes of each class record's description for the direct writer and reader, and the ids and
// class slots the two share. Internal to the save codec (GameDataCodec, GameDataWriter, GameDataReader).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/nrbf/NrbfGraph.h"
#include "core/nrbf/StringIntDictionary.h"
#include "core/save/GameDataCodec.h"
#include "core/save/GameDataSchema.h"

namespace sky::savefile {

template <class R>
constexpr int kIndexOf = schema::Record<R>::kIndex;

// The writer's ids: the root is 1 and the game's library 2, as the standard writer numbers them.
inline constexpr std::int32_t kLibraryId = 2;

template <class M>
nrbf::MemberType StreamType(const std::string& library) {
  constexpr schema::Stream s = M::kStream;
  if constexpr (s == schema::Stream::Int32) {
    return nrbf::MemberType::Of(nrbf::PrimitiveType::Int32);
  } else if constexpr (s == schema::Stream::Single) {
    return nrbf::MemberType::Of(nrbf::PrimitiveType::Single);
  } else if constexpr (s == schema::Stream::Boolean) {
    return nrbf::MemberType::Of(nrbf::PrimitiveType::Boolean);
  } else if constexpr (s == schema::Stream::String) {
    return nrbf::MemberType::String();
  } else if constexpr (s == schema::Stream::Int32Array) {
    return nrbf::MemberType::ArrayOf(nrbf::PrimitiveType::Int32);
  } else if constexpr (s == schema::Stream::SingleArray) {
    return nrbf::MemberType::ArrayOf(nrbf::PrimitiveType::Single);
  } else if constexpr (s == schema::Stream::Record) {
    return nrbf::MemberType::UserClass(std::string(schema::Record<typename M::Element>::kName), library);
  } else if constexpr (s == schema::Stream::RecordArray) {
    return nrbf::MemberType::UserClass(std::string(schema::Record<typename M::Element>::kName) + "[]", library);
  } else {
    static_assert(s == schema::Stream::Table);
    return nrbf::MemberType::SystemClass(nrbf::kStringIntDictionaryClass);
  }
}

// Built once per class: every save writes them and their names.
template <class R>
const std::shared_ptr<const nrbf::ClassLayout>& LayoutPtr() {
  static const std::shared_ptr<const nrbf::ClassLayout> layout = [] {
    nrbf::ClassLayout l{std::string(schema::Record<R>::kName), std::string(kGameDataLibrary), {}, {}};
    schema::ForEachMember<R>([&](const auto& m) {
      l.memberNames.emplace_back(m.name);
      l.memberTypes.push_back(StreamType<std::decay_t<decltype(m)>>(l.library));
    });
    return std::make_shared<const nrbf::ClassLayout>(std::move(l));
  }();
  return layout;
}

const nrbf::ClassLayout* ExpectedLayout(std::string_view className);

// Class slots of the direct writer and reader: the saved classes by index, then the dictionary's.
enum ClassSlot : int {
  kSlotDictionary = schema::kRecordCount,
  kSlotDictionaryWithoutPairs,  // the never-filled table is a class of its own to the writer (3 members)
  kSlotComparer,
  kSlotPair,
  kClassCount
};

using ClassHeaderTable = std::array<std::vector<std::uint8_t>, kClassCount>;
// What follows the object id in the record of the first object of each class: name, member names, their kinds
// and types, and (for the game's classes) the library id. Written from here and compared against when read.
const ClassHeaderTable& ClassHeaders();

// The direct writer (GameDataWriter.cpp).
void WriteGameData(const GameData& data, std::vector<std::uint8_t>& out);

}  // namespace sky::savefile
