// The saved records' members, once: name, how the file stores it, the field, and what the repair pass puts in
// place of a null. The binary codec (reader, writer, graph mapping), the JSON form and the repair pass all walk
// these tables, so a member is added or renamed here and nowhere else. The order is the file's order.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "core/save/GameData.h"

namespace sky::schema {

// How the file stores a member.
enum class Stream : std::uint8_t {
  Int32,
  Single,
  Boolean,
  String,       // a string record (or a reference to one met before), or null
  Int32Array,   // a reference to an array of Int32, or null
  SingleArray,  // a reference to an array of Single, or null
  Record,       // a reference to a record of the save, or null
  RecordArray,  // a reference to an array of such references, or null
  Table,        // a reference to the string-to-int dictionary, or null
};

// What the repair pass puts in place of a null member: nothing (null is a fine value there), a copy of the default
// state's member (a new one when that is null too), or a new empty one.
enum class IfNull : std::uint8_t { Keep, Default, Empty };

// One member: `T` is the record type a Record or RecordArray member holds (void otherwise).
template <Stream S, class R, class F, class T = void>
struct Member {
  static constexpr Stream kStream = S;
  using Owner = R;
  using Field = F;
  using Element = T;
  std::string_view name;
  F R::*field;
  IfNull ifNull = IfNull::Keep;
};

template <class R>
constexpr auto Int(std::string_view n, std::int32_t R::*f) {
  return Member<Stream::Int32, R, std::int32_t>{n, f};
}
template <class R>
constexpr auto Single(std::string_view n, float R::*f) {
  return Member<Stream::Single, R, float>{n, f};
}
template <class R>
constexpr auto Bool(std::string_view n, bool R::*f) {
  return Member<Stream::Boolean, R, bool>{n, f};
}
template <class R>
constexpr auto Str(std::string_view n, NullableString R::*f) {
  return Member<Stream::String, R, NullableString>{n, f};
}
template <class R>
constexpr auto Ints(std::string_view n, NullableArray<std::int32_t> R::*f, IfNull d = IfNull::Keep) {
  return Member<Stream::Int32Array, R, NullableArray<std::int32_t>>{n, f, d};
}
template <class R>
constexpr auto Singles(std::string_view n, NullableArray<float> R::*f, IfNull d = IfNull::Keep) {
  return Member<Stream::SingleArray, R, NullableArray<float>>{n, f, d};
}
template <class R, class T>
constexpr auto Rec(std::string_view n, std::shared_ptr<T> R::*f, IfNull d = IfNull::Keep) {
  return Member<Stream::Record, R, std::shared_ptr<T>, T>{n, f, d};
}
template <class R, class T>
constexpr auto Recs(std::string_view n, NullableArray<std::shared_ptr<T>> R::*f, IfNull d = IfNull::Keep) {
  return Member<Stream::RecordArray, R, NullableArray<std::shared_ptr<T>>, T>{n, f, d};
}
template <class R>
constexpr auto Table(std::string_view n, std::optional<StringIntTable> R::*f, IfNull d = IfNull::Keep) {
  return Member<Stream::Table, R, std::optional<StringIntTable>>{n, f, d};
}

// Per record: its class name in the file, its index among the saved classes (the writer's class slots) and its
// members. Specialised below for each saved class.
template <class R>
struct Record;

template <>
struct Record<GameData> {
  static constexpr std::string_view kName = "GameData";
  static constexpr int kIndex = 0;
  static constexpr auto kMembers = std::tuple{
      Single("version", &GameData::version),
      Ints("wheelPrizes", &GameData::wheelPrizes, IfNull::Default),
      Int("selectedHeliIndex", &GameData::selectedHeliIndex),
      Int("selectedLevelIndex", &GameData::selectedLevelIndex),
      Int("selectedChapterIndex", &GameData::selectedChapterIndex),
      Bool("sound", &GameData::sound),
      Bool("gameInit", &GameData::gameInit),
      Rec("player", &GameData::player, IfNull::Default),
      Recs("jets", &GameData::jets, IfNull::Empty),
      Rec("selectedJet", &GameData::selectedJet),
      Recs("chapters", &GameData::chapters, IfNull::Empty),
      Rec("settings", &GameData::settings, IfNull::Default),
      Int("currentRewardIndex", &GameData::currentRewardIndex),
      Int("currentwheelPrize", &GameData::currentwheelPrize),
  };
};

template <>
struct Record<PlayerData> {
  static constexpr std::string_view kName = "PlayerData";
  static constexpr int kIndex = 1;
  static constexpr auto kMembers = std::tuple{
      Str("playerName", &PlayerData::playerName),
      Table("playerData", &PlayerData::playerData, IfNull::Empty),
      Rec("playerLevel", &PlayerData::playerLevel),
      Recs("characters", &PlayerData::characters),
      Single("player_xp", &PlayerData::player_xp),
  };
};

template <>
struct Record<LevelSystem> {
  static constexpr std::string_view kName = "LevelSystem";
  static constexpr int kIndex = 2;
  static constexpr auto kMembers = std::tuple{
      Int("level", &LevelSystem::level),
      Int("experience", &LevelSystem::experience),
      Int("experienceToNextLevel", &LevelSystem::experienceToNextLevel),
  };
};

template <>
struct Record<Character> {
  static constexpr std::string_view kName = "Character";
  static constexpr int kIndex = 3;
  static constexpr auto kMembers = std::tuple{
      Str("name", &Character::name),
      Bool("bought", &Character::bought),
      Int("price", &Character::price),
      Singles("fakeStats", &Character::fakeStats),
  };
};

template <>
struct Record<JetData> {
  static constexpr std::string_view kName = "JetData";
  static constexpr int kIndex = 4;
  static constexpr auto kMembers = std::tuple{
      Str("ID", &JetData::ID),
      Str("jetName", &JetData::jetName),
      Bool("unlocked", &JetData::unlocked),
      Bool("bought", &JetData::bought),
      Int("jetNumber", &JetData::jetNumber),
  };
};

template <>
struct Record<ChapterData> {
  static constexpr std::string_view kName = "ChapterData";
  static constexpr int kIndex = 5;
  static constexpr auto kMembers = std::tuple{
      Str("c_chapterName", &ChapterData::c_chapterName),
      Int("c_id", &ChapterData::c_id),
      Str("c_sceneName", &ChapterData::c_sceneName),
      Bool("c_unlocked", &ChapterData::c_unlocked),
      Bool("c_cleared", &ChapterData::c_cleared),
      Bool("c_init", &ChapterData::c_init),
      Int("c_cash", &ChapterData::c_cash),
      Int("c_lastSelected", &ChapterData::c_lastSelected),
      Recs("c_levels", &ChapterData::c_levels, IfNull::Empty),
  };
};

template <>
struct Record<LevelData> {
  static constexpr std::string_view kName = "LevelData";
  static constexpr int kIndex = 6;
  static constexpr auto kMembers = std::tuple{
      Str("l_name", &LevelData::l_name),
      Int("l_id", &LevelData::l_id),
      Bool("l_unlocked", &LevelData::l_unlocked),
      Bool("l_cleared", &LevelData::l_cleared),
      Int("stars", &LevelData::stars),
      Ints("l_stars", &LevelData::l_stars),
  };
};

template <>
struct Record<GameSettings> {
  static constexpr std::string_view kName = "GameSettings";
  static constexpr int kIndex = 7;
  static constexpr auto kMembers = std::tuple{
      Int("quality", &GameSettings::quality),
      Int("fps", &GameSettings::fps),
      Bool("music", &GameSettings::music),
      Bool("sfx", &GameSettings::sfx),
  };
};

inline constexpr int kRecordCount = 8;

template <class R>
inline constexpr std::size_t kMemberCount = std::tuple_size_v<decltype(Record<R>::kMembers)>;

// Calls fn(member) for each member of R, in file order.
template <class R, class Fn>
constexpr void ForEachMember(Fn&& fn) {
  std::apply([&](const auto&... m) { (fn(m), ...); }, Record<R>::kMembers);
}

// Calls fn(std::type_identity<R>{}) for each saved class, in index order.
template <class Fn>
constexpr void ForEachRecord(Fn&& fn) {
  fn(std::type_identity<GameData>{});
  fn(std::type_identity<PlayerData>{});
  fn(std::type_identity<LevelSystem>{});
  fn(std::type_identity<Character>{});
  fn(std::type_identity<JetData>{});
  fn(std::type_identity<ChapterData>{});
  fn(std::type_identity<LevelData>{});
  fn(std::type_identity<GameSettings>{});
}

// Calls fn(std::type_identity<R>{}) for the saved class with that index; false when there is none.
template <class Fn>
constexpr bool WithRecord(int index, Fn&& fn) {
  bool found = false;
  ForEachRecord([&](auto t) {
    if (!found && Record<typename decltype(t)::type>::kIndex == index) {
      found = true;
      fn(t);
    }
  });
  return found;
}

}  // namespace sky::schema
