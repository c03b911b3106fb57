#include "core/save/GameDataCodec.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>

#include <unordered_map>

#include "core/nrbf/NrbfReader.h"
#include "core/nrbf/NrbfWriter.h"
#include "core/nrbf/StringIntDictionary.h"

namespace sky {
namespace {

using nrbf::ClassObject;
using nrbf::Graph;
using nrbf::MemberType;
using nrbf::ObjectRef;
using nrbf::Primitive;
using nrbf::PrimitiveType;
using nrbf::Value;

// The layout the game writes for a class of the save, or null for a class the save has no place for.
const nrbf::ClassLayout* ExpectedLayout(std::string_view className);

// ---- graph -> GameData ------------------------------------------------------------------------------------

class FromGraph {
 public:
  explicit FromGraph(const Graph& g) : g_(g), refs_(g.objects.size(), 0) {
    // How often each object is referred to (up to 2): only those met twice need remembering.
    for (const nrbf::Object& o : g.objects) {
      const std::vector<Value>* values = nullptr;
      if (const auto* c = std::get_if<ClassObject>(&o.body)) values = &c->members;
      if (const auto* a = std::get_if<nrbf::ArrayObject>(&o.body); a && a->element.kind != nrbf::BinaryType::Primitive) {
        values = &a->elements;
      }
      if (values == nullptr) continue;
      for (const Value& v : *values) {
        if (const auto* r = std::get_if<ObjectRef>(&v); r && refs_[r->index] < 2) ++refs_[r->index];
      }
    }
  }

  GameData Root() {
    const ClassObject* c = g_.AsClass(g_.root);
    if (c == nullptr || g_.LayoutOf(*c).name != "GameData") {
      throw nrbf::CodecFailure(nrbf::Error{g_.objects[g_.root].offset, "", "",
                                           fmt::format("the root object is {}, not a GameData", Describe(g_.root))});
    }
    GameData d;
    const Ctx x{g_.root, c, 0};
    CheckLayout(x);
    d.version = Single(x, "version");
    d.wheelPrizes = IntArray(x, "wheelPrizes");
    d.selectedHeliIndex = Int(x, "selectedHeliIndex");
    d.selectedLevelIndex = Int(x, "selectedLevelIndex");
    d.selectedChapterIndex = Int(x, "selectedChapterIndex");
    d.sound = Bool(x, "sound");
    d.gameInit = Bool(x, "gameInit");
    d.player = Record<PlayerData>(x, "player", "PlayerData", &FromGraph::Player);
    d.jets = RecordArray<JetData>(x, "jets", "JetData", &FromGraph::Jet);
    d.selectedJet = Record<JetData>(x, "selectedJet", "JetData", &FromGraph::Jet);
    d.chapters = RecordArray<ChapterData>(x, "chapters", "ChapterData", &FromGraph::Chapter);
    d.settings = Record<GameSettings>(x, "settings", "GameSettings", &FromGraph::Settings);
    d.currentRewardIndex = Int(x, "currentRewardIndex");
    d.currentwheelPrize = Int(x, "currentwheelPrize");
    return d;
  }

 private:
  struct Ctx {
    std::uint32_t index;
    const ClassObject* c;
    mutable std::size_t next = 0;  // members are read in file order, so the next one is usually here
  };

  std::string Describe(std::uint32_t index) const {
    const nrbf::Object& o = g_.objects[index];
    if (const auto* c = std::get_if<ClassObject>(&o.body)) return fmt::format("a {}", g_.LayoutOf(*c).name);
    if (std::holds_alternative<nrbf::StringObject>(o.body)) return "a string";
    return "an array";
  }
  static std::string DescribeValue(const Value& v) {
    if (std::holds_alternative<nrbf::Null>(v)) return "null";
    if (const auto* p = std::get_if<Primitive>(&v)) return std::string(nrbf::PrimitiveTypeName(p->type));
    return "an object";
  }

  [[noreturn]] void Fail(const Ctx& x, std::string_view member, std::string message) const {
    const nrbf::Object& o = g_.objects[x.index];
    throw nrbf::CodecFailure(nrbf::Error{o.offset, fmt::format("{} (id {})", g_.LayoutOf(*x.c).name, o.fileId),
                                         std::string(member), std::move(message)});
  }

  // The saved classes are a closed set: a class of the game's library whose members are all its own and, when
  // the stream gives member types, of the types the game writes. Checked once per layout of the stream.
  void CheckLayout(const Ctx& x) {
    if (checked_.size() < g_.layouts.size()) checked_.resize(g_.layouts.size(), false);
    if (checked_[x.c->layout]) return;
    const nrbf::ClassLayout& got = g_.LayoutOf(*x.c);
    const nrbf::ClassLayout* want = ExpectedLayout(got.name);
    if (want == nullptr) Fail(x, "", fmt::format("class {} is not a class of the save", got.name));
    if (got.library != want->library) {
      Fail(x, "", fmt::format("class {} comes from library \"{}\", not \"{}\"", got.name, got.library, want->library));
    }
    for (std::size_t i = 0; i < got.memberNames.size(); ++i) {
      const std::string& name = got.memberNames[i];
      auto at = std::find(want->memberNames.begin(), want->memberNames.end(), name);
      if (at == want->memberNames.end()) Fail(x, name, fmt::format("class {} has no member {}", got.name, name));
      if (got.memberTypes.empty()) continue;
      const MemberType& expected = want->memberTypes[static_cast<std::size_t>(at - want->memberNames.begin())];
      const MemberType& declared = got.memberTypes[i];
      // A system-class member (the currency table) is checked by its reader; the library of a game class
      // member must be the save's own.
      const bool same = declared.kind == expected.kind && declared.primitive == expected.primitive &&
                        (declared.kind == nrbf::BinaryType::SystemClass || declared.className == expected.className) &&
                        (declared.kind != nrbf::BinaryType::Class || declared.library == expected.library);
      if (!same) Fail(x, name, fmt::format("member declared as {}, the save has {}", TypeName(declared), TypeName(expected)));
    }
    checked_[x.c->layout] = true;
  }

  static std::string TypeName(const MemberType& t) {
    switch (t.kind) {
      case nrbf::BinaryType::Primitive: return std::string(nrbf::PrimitiveTypeName(t.primitive));
      case nrbf::BinaryType::PrimitiveArray: return fmt::format("{}[]", nrbf::PrimitiveTypeName(t.primitive));
      case nrbf::BinaryType::String: return "String";
      case nrbf::BinaryType::Class:
      case nrbf::BinaryType::SystemClass: return t.className;
      case nrbf::BinaryType::StringArray: return "String[]";
      case nrbf::BinaryType::ObjectArray: return "Object[]";
      default: return "Object";
    }
  }

  const Value& Member(const Ctx& x, std::string_view name) const {
    const nrbf::ClassLayout& layout = g_.LayoutOf(*x.c);
    if (x.next < layout.memberNames.size() && x.next < x.c->members.size() && layout.memberNames[x.next] == name) {
      return x.c->members[x.next++];
    }
    const Value* v = g_.FindMember(*x.c, name);
    if (v == nullptr) Fail(x, name, "member missing");
    return *v;
  }

  Primitive Prim(const Ctx& x, std::string_view name, PrimitiveType type) const {
    const Value& v = Member(x, name);
    const auto* p = std::get_if<Primitive>(&v);
    if (p == nullptr || p->type != type) {
      Fail(x, name, fmt::format("expected {}, found {}", nrbf::PrimitiveTypeName(type), DescribeValue(v)));
    }
    return *p;
  }
  std::int32_t Int(const Ctx& x, std::string_view name) const { return Prim(x, name, PrimitiveType::Int32).AsInt32(); }
  float Single(const Ctx& x, std::string_view name) const {
    return Prim(x, name, PrimitiveType::Single).AsSingle();
  }
  bool Bool(const Ctx& x, std::string_view name) const {
    return Prim(x, name, PrimitiveType::Boolean).AsBoolean();
  }

  // Null, or the object the member refers to.
  const ObjectRef* Ref(const Ctx& x, std::string_view name, std::string_view expected) const {
    const Value& v = Member(x, name);
    if (std::holds_alternative<nrbf::Null>(v)) return nullptr;
    const auto* r = std::get_if<ObjectRef>(&v);
    if (r == nullptr) Fail(x, name, fmt::format("expected {}, found {}", expected, DescribeValue(v)));
    return r;
  }

  NullableString String(const Ctx& x, std::string_view name) const {
    const ObjectRef* r = Ref(x, name, "a string");
    if (r == nullptr) return std::nullopt;
    const nrbf::StringObject* s = g_.AsString(r->index);
    if (s == nullptr) Fail(x, name, fmt::format("expected a string, found {}", Describe(r->index)));
    return s->text;
  }

  template <class T>
  NullableArray<T> PrimitiveArray(const Ctx& x, std::string_view name, PrimitiveType type) const {
    const ObjectRef* r = Ref(x, name, "an array");
    if (r == nullptr) return std::nullopt;
    const nrbf::ArrayObject* a = g_.AsArray(r->index);
    if (a == nullptr) Fail(x, name, fmt::format("expected an array, found {}", Describe(r->index)));
    std::vector<T> out;
    out.reserve(a->elements.size());
    for (std::size_t i = 0; i < a->elements.size(); ++i) {
      const auto* p = std::get_if<Primitive>(&a->elements[i]);
      if (p == nullptr || p->type != type) {
        Fail(x, name, fmt::format("element {}: expected {}, found {}", i, nrbf::PrimitiveTypeName(type),
                                  DescribeValue(a->elements[i])));
      }
      if constexpr (std::is_same_v<T, float>) {
        out.push_back(p->AsSingle());
      } else {
        out.push_back(p->AsInt32());
      }
    }
    return out;
  }
  NullableArray<std::int32_t> IntArray(const Ctx& x, std::string_view name) const {
    return PrimitiveArray<std::int32_t>(x, name, PrimitiveType::Int32);
  }

  template <class T>
  using Builder = void (FromGraph::*)(const Ctx&, T&);

  template <class T>
  std::shared_ptr<T> Object(const Ctx& parent, std::string_view name, std::uint32_t index,
                            std::string_view className, Builder<T> build) {
    const ClassObject* c = g_.AsClass(index);
    if (c == nullptr || g_.LayoutOf(*c).name != className) {
      Fail(parent, name, fmt::format("expected a {}, found {}", className, Describe(index)));
    }
    // A record the file refers to twice becomes one shared object.
    const bool shared = refs_[index] > 1;
    if (shared) {
      if (made_.empty()) made_.resize(g_.objects.size());
      if (made_[index]) return std::static_pointer_cast<T>(made_[index]);
    }
    auto out = std::make_shared<T>();
    if (shared) made_[index] = out;
    const Ctx x{index, c, 0};
    CheckLayout(x);
    (this->*build)(x, *out);
    return out;
  }

  template <class T>
  std::shared_ptr<T> Record(const Ctx& x, std::string_view name, std::string_view className, Builder<T> build) {
    const ObjectRef* r = Ref(x, name, className);
    if (r == nullptr) return nullptr;
    return Object<T>(x, name, r->index, className, build);
  }

  template <class T>
  NullableArray<std::shared_ptr<T>> RecordArray(const Ctx& x, std::string_view name, std::string_view className,
                                                Builder<T> build) {
    const ObjectRef* r = Ref(x, name, "an array");
    if (r == nullptr) return std::nullopt;
    const nrbf::ArrayObject* a = g_.AsArray(r->index);
    if (a == nullptr) Fail(x, name, fmt::format("expected an array of {}, found {}", className, Describe(r->index)));
    std::vector<std::shared_ptr<T>> out;
    out.reserve(a->elements.size());
    for (std::size_t i = 0; i < a->elements.size(); ++i) {
      const Value& e = a->elements[i];
      if (std::holds_alternative<nrbf::Null>(e)) {
        out.push_back(nullptr);
        continue;
      }
      const auto* er = std::get_if<ObjectRef>(&e);
      if (er == nullptr) Fail(x, name, fmt::format("element {}: expected a {}, found {}", i, className, DescribeValue(e)));
      out.push_back(Object<T>(x, name, er->index, className, build));
    }
    return out;
  }

  void Player(const Ctx& x, PlayerData& p) {
    p.playerName = String(x, "playerName");
    if (const ObjectRef* r = Ref(x, "playerData", "a dictionary")) {
      nrbf::StringIntPairs pairs;
      nrbf::Error e;
      if (!nrbf::ReadStringIntDictionary(g_, r->index, pairs, e)) {
        e.record = fmt::format("{} (id {})", "PlayerData", g_.objects[x.index].fileId);
        e.field = "playerData";
        throw nrbf::CodecFailure(e);
      }
      p.playerData = StringIntTable(std::move(pairs.pairs), pairs.version, pairs.hashSize);
    }
    p.playerLevel = Record<LevelSystem>(x, "playerLevel", "LevelSystem", &FromGraph::Level);
    p.characters = RecordArray<Character>(x, "characters", "Character", &FromGraph::Char);
    p.player_xp = Single(x, "player_xp");
  }
  void Level(const Ctx& x, LevelSystem& l) {
    l.level = Int(x, "level");
    l.experience = Int(x, "experience");
    l.experienceToNextLevel = Int(x, "experienceToNextLevel");
  }
  void Char(const Ctx& x, Character& c) {
    c.name = String(x, "name");
    c.bought = Bool(x, "bought");
    c.price = Int(x, "price");
    c.fakeStats = PrimitiveArray<float>(x, "fakeStats", PrimitiveType::Single);
  }
  void Jet(const Ctx& x, JetData& j) {
    j.ID = String(x, "ID");
    j.jetName = String(x, "jetName");
    j.unlocked = Bool(x, "unlocked");
    j.bought = Bool(x, "bought");
    j.jetNumber = Int(x, "jetNumber");
  }
  void Chapter(const Ctx& x, ChapterData& c) {
    c.c_chapterName = String(x, "c_chapterName");
    c.c_id = Int(x, "c_id");
    c.c_sceneName = String(x, "c_sceneName");
    c.c_unlocked = Bool(x, "c_unlocked");
    c.c_cleared = Bool(x, "c_cleared");
    c.c_init = Bool(x, "c_init");
    c.c_cash = Int(x, "c_cash");
    c.c_lastSelected = Int(x, "c_lastSelected");
    c.c_levels = RecordArray<LevelData>(x, "c_levels", "LevelData", &FromGraph::LevelRecord);
  }
  void LevelRecord(const Ctx& x, LevelData& l) {
    l.l_name = String(x, "l_name");
    l.l_id = Int(x, "l_id");
    l.l_unlocked = Bool(x, "l_unlocked");
    l.l_cleared = Bool(x, "l_cleared");
    l.stars = Int(x, "stars");
    l.l_stars = IntArray(x, "l_stars");
  }
  void Settings(const Ctx& x, GameSettings& s) {
    s.quality = Int(x, "quality");
    s.fps = Int(x, "fps");
    s.music = Bool(x, "music");
    s.sfx = Bool(x, "sfx");
  }

  const Graph& g_;
  std::vector<bool> checked_;  // by layout index
  std::vector<std::uint8_t> refs_;
  std::vector<std::shared_ptr<void>> made_;  // by object index, for objects referred to twice
};

// ---- GameData -> graph ------------------------------------------------------------------------------------

// The saved classes' layouts, built once: every save writes them and their names.
struct SavedLayouts {
  std::shared_ptr<const nrbf::ClassLayout> gameData, player, levelSystem, character, jet, chapter, level, settings;
};

const SavedLayouts& Layouts() {
  static const SavedLayouts layouts = [] {
    SavedLayouts s;
    const std::string lib(kGameDataLibrary);
    auto I = [] { return MemberType::Of(PrimitiveType::Int32); };
    auto B = [] { return MemberType::Of(PrimitiveType::Boolean); };
    auto F = [] { return MemberType::Of(PrimitiveType::Single); };
    auto S = [] { return MemberType::String(); };
    auto C = [&](const char* name) { return MemberType::UserClass(name, lib); };
    auto make = [](nrbf::ClassLayout l) { return std::make_shared<const nrbf::ClassLayout>(std::move(l)); };
    s.gameData = make({"GameData", lib,
                              {"version", "wheelPrizes", "selectedHeliIndex", "selectedLevelIndex",
                               "selectedChapterIndex", "sound", "gameInit", "player", "jets", "selectedJet",
                               "chapters", "settings", "currentRewardIndex", "currentwheelPrize"},
                              {F(), MemberType::ArrayOf(PrimitiveType::Int32), I(), I(), I(), B(), B(),
                               C("PlayerData"), C("JetData[]"), C("JetData"), C("ChapterData[]"), C("GameSettings"),
                               I(), I()}});
    s.player = make({"PlayerData", lib,
                            {"playerName", "playerData", "playerLevel", "characters", "player_xp"},
                            {S(), MemberType::SystemClass(nrbf::kStringIntDictionaryClass), C("LevelSystem"),
                             C("Character[]"), F()}});
    s.levelSystem = make({"LevelSystem", lib, {"level", "experience", "experienceToNextLevel"}, {I(), I(), I()}});
    s.character = make({"Character", lib,
                               {"name", "bought", "price", "fakeStats"},
                               {S(), B(), I(), MemberType::ArrayOf(PrimitiveType::Single)}});
    s.jet = make({"JetData", lib, {"ID", "jetName", "unlocked", "bought", "jetNumber"}, {S(), S(), B(), B(), I()}});
    s.chapter = make({"ChapterData", lib,
                             {"c_chapterName", "c_id", "c_sceneName", "c_unlocked", "c_cleared", "c_init", "c_cash",
                              "c_lastSelected", "c_levels"},
                             {S(), I(), S(), B(), B(), B(), I(), I(), C("LevelData[]")}});
    s.level = make({"LevelData", lib,
                           {"l_name", "l_id", "l_unlocked", "l_cleared", "stars", "l_stars"},
                           {S(), I(), B(), B(), I(), MemberType::ArrayOf(PrimitiveType::Int32)}});
    s.settings = make({"GameSettings", lib, {"quality", "fps", "music", "sfx"}, {I(), I(), B(), B()}});
    return s;
  }();
  return layouts;
}

const nrbf::ClassLayout* ExpectedLayout(std::string_view className) {
  const SavedLayouts& l = Layouts();
  for (const auto* layout : {&l.gameData, &l.player, &l.levelSystem, &l.character, &l.jet, &l.chapter, &l.level,
                             &l.settings}) {
    if ((*layout)->name == className) return layout->get();
  }
  return nullptr;
}

// About how many objects the graph of `d` holds, so building it never moves them.
std::size_t CountObjects(const GameData& d) {
  std::size_t n = 32;
  if (d.jets) n += 3 * d.jets->size();
  if (d.chapters) {
    for (const auto& c : *d.chapters) n += 4 + (c && c->c_levels ? 3 * c->c_levels->size() : 0);
  }
  if (d.player && d.player->playerData) n += 2 * d.player->playerData->Size();
  if (d.player && d.player->characters) n += 3 * d.player->characters->size();
  return n;
}

class ToGraph {
 public:
  Graph Build(const GameData& d) {
    const SavedLayouts& l = Layouts();
    gameData_ = g_.AddLayout(l.gameData);
    player_ = g_.AddLayout(l.player);
    levelSystem_ = g_.AddLayout(l.levelSystem);
    character_ = g_.AddLayout(l.character);
    jet_ = g_.AddLayout(l.jet);
    chapter_ = g_.AddLayout(l.chapter);
    level_ = g_.AddLayout(l.level);
    settings_ = g_.AddLayout(l.settings);
    lib_ = kGameDataLibrary;
    g_.objects.reserve(CountObjects(d));

    g_.root = g_.AddClass(gameData_, {Primitive::Single(d.version), Ints(d.wheelPrizes),
                                      Primitive::Int32(d.selectedHeliIndex), Primitive::Int32(d.selectedLevelIndex),
                                      Primitive::Int32(d.selectedChapterIndex), Primitive::Boolean(d.sound),
                                      Primitive::Boolean(d.gameInit), Shared(d.player, &ToGraph::Player),
                                      Array(d.jets, "JetData", &ToGraph::Jet), Shared(d.selectedJet, &ToGraph::Jet),
                                      Array(d.chapters, "ChapterData", &ToGraph::Chapter),
                                      Shared(d.settings, &ToGraph::Settings), Primitive::Int32(d.currentRewardIndex),
                                      Primitive::Int32(d.currentwheelPrize)});
    return std::move(g_);
  }

 private:
  Value Str(const NullableString& s) {
    if (!s) return nrbf::Null{};
    return ObjectRef{g_.AddString(*s)};
  }
  Value Ints(const NullableArray<std::int32_t>& a) {
    if (!a) return nrbf::Null{};
    std::vector<Value> e;
    e.reserve(a->size());
    for (std::int32_t v : *a) e.push_back(Primitive::Int32(v));
    return ObjectRef{g_.AddArray(MemberType::Of(PrimitiveType::Int32), std::move(e))};
  }
  Value Floats(const NullableArray<float>& a) {
    if (!a) return nrbf::Null{};
    std::vector<Value> e;
    e.reserve(a->size());
    for (float v : *a) e.push_back(Primitive::Single(v));
    return ObjectRef{g_.AddArray(MemberType::Of(PrimitiveType::Single), std::move(e))};
  }

  template <class T>
  using Maker = std::uint32_t (ToGraph::*)(const T&);

  template <class T>
  Value Shared(const std::shared_ptr<T>& p, Maker<T> make) {
    if (!p) return nrbf::Null{};
    // Only a record held more than once can be met twice in the graph.
    const bool mayRepeat = p.use_count() > 1;
    if (mayRepeat) {
      if (auto it = made_.find(p.get()); it != made_.end()) return ObjectRef{it->second};
    }
    const std::uint32_t index = (this->*make)(*p);
    if (mayRepeat) made_.emplace(p.get(), index);
    return ObjectRef{index};
  }

  template <class T>
  Value Array(const NullableArray<std::shared_ptr<T>>& a, const char* className, Maker<T> make) {
    if (!a) return nrbf::Null{};
    std::vector<Value> e;
    e.reserve(a->size());
    for (const auto& p : *a) e.push_back(Shared(p, make));
    return ObjectRef{g_.AddArray(MemberType::UserClass(className, lib_), std::move(e))};
  }

  std::uint32_t Player(const PlayerData& p) {
    Value table = nrbf::Null{};
    if (p.playerData) {
      table = ObjectRef{nrbf::AddStringIntDictionary(g_, {p.playerData->Pairs(), p.playerData->Version(), p.playerData->HashSize()})};
    }
    return g_.AddClass(player_, {Str(p.playerName), table, Shared(p.playerLevel, &ToGraph::Level),
                                 Array(p.characters, "Character", &ToGraph::Char), Primitive::Single(p.player_xp)});
  }
  std::uint32_t Level(const LevelSystem& l) {
    return g_.AddClass(levelSystem_, {Primitive::Int32(l.level), Primitive::Int32(l.experience),
                                      Primitive::Int32(l.experienceToNextLevel)});
  }
  std::uint32_t Char(const Character& c) {
    return g_.AddClass(character_, {Str(c.name), Primitive::Boolean(c.bought), Primitive::Int32(c.price),
                                    Floats(c.fakeStats)});
  }
  std::uint32_t Jet(const JetData& j) {
    return g_.AddClass(jet_, {Str(j.ID), Str(j.jetName), Primitive::Boolean(j.unlocked), Primitive::Boolean(j.bought),
                              Primitive::Int32(j.jetNumber)});
  }
  std::uint32_t Chapter(const ChapterData& c) {
    return g_.AddClass(chapter_, {Str(c.c_chapterName), Primitive::Int32(c.c_id), Str(c.c_sceneName),
                                  Primitive::Boolean(c.c_unlocked), Primitive::Boolean(c.c_cleared),
                                  Primitive::Boolean(c.c_init), Primitive::Int32(c.c_cash),
                                  Primitive::Int32(c.c_lastSelected), Array(c.c_levels, "LevelData", &ToGraph::LevelRec)});
  }
  std::uint32_t LevelRec(const LevelData& l) {
    return g_.AddClass(level_, {Str(l.l_name), Primitive::Int32(l.l_id), Primitive::Boolean(l.l_unlocked),
                                Primitive::Boolean(l.l_cleared), Primitive::Int32(l.stars), Ints(l.l_stars)});
  }
  std::uint32_t Settings(const GameSettings& s) {
    return g_.AddClass(settings_, {Primitive::Int32(s.quality), Primitive::Int32(s.fps), Primitive::Boolean(s.music),
                                   Primitive::Boolean(s.sfx)});
  }

  Graph g_;
  std::string lib_;
  std::uint32_t gameData_ = 0, player_ = 0, levelSystem_ = 0, character_ = 0, jet_ = 0, chapter_ = 0, level_ = 0,
                settings_ = 0;
  std::unordered_map<const void*, std::uint32_t> made_;
};

// ---- GameData -> bytes, directly ----------------------------------------------------------------------------
//
// The same records, ids and order as building the graph and writing it (a test holds the two to the same
// bytes), without the graph in between: a save is written after every currency change.

class DirectWriter {
 public:
  explicit DirectWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  void Write(const GameData& d) {
    U8(0);  // header: root 1, header -1, version 1.0
    I32(1);
    I32(-1);
    I32(1);
    I32(0);
    const std::int32_t root = ++counter_;
    U8(static_cast<std::uint8_t>(nrbf::RecordKind::BinaryLibrary));
    libraryId_ = ++counter_;
    I32(libraryId_);
    Lps(kGameDataLibrary);
    ClassHeader(kGameData, root);
    Single(d.version);
    RefTo(kIntArray, d.wheelPrizes ? &*d.wheelPrizes : nullptr, false);
    I32(d.selectedHeliIndex);
    I32(d.selectedLevelIndex);
    I32(d.selectedChapterIndex);
    U8(d.sound ? 1 : 0);
    U8(d.gameInit ? 1 : 0);
    RefTo(kPlayer, d.player.get(), d.player.use_count() > 1);
    RefTo(kJetArray, d.jets ? &*d.jets : nullptr, false);
    RefTo(kJet, d.selectedJet.get(), d.selectedJet.use_count() > 1);
    RefTo(kChapterArray, d.chapters ? &*d.chapters : nullptr, false);
    RefTo(kSettings, d.settings.get(), d.settings.use_count() > 1);
    I32(d.currentRewardIndex);
    I32(d.currentwheelPrize);
    for (std::size_t head = 0; head < queue_.size(); ++head) WritePending(queue_[head]);
    U8(static_cast<std::uint8_t>(nrbf::RecordKind::MessageEnd));
  }

 private:
  // What a queued object is; also the class slots for the metadata ids.
  enum Kind : int {
    kGameData, kPlayer, kLevelSystem, kCharacter, kJet, kChapter, kLevel, kSettings, kDictionary, kComparer, kPair,
    kDictionaryWithoutPairs,  // the never-filled table is a class of its own to the writer (3 members)
    kClassCount,
    kIntArray = kClassCount, kFloatArray, kJetArray, kChapterArray, kLevelArray, kCharacterArray, kPairArray
  };
  struct Pending {
    Kind kind;
    const void* object;
    std::int32_t id;
  };

  void U8(std::uint8_t v) { out_.push_back(v); }
  void I32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                               static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
    out_.insert(out_.end(), b, b + 4);
  }
  void Single(float v) { I32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(v))); }
  void Lps(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    do {
      std::uint8_t b = n & 0x7F;
      n >>= 7;
      if (n != 0) b |= 0x80;
      out_.push_back(b);
    } while (n != 0);
    out_.insert(out_.end(), s.begin(), s.end());
  }
  void Str(const NullableString& s) {
    if (!s) {
      U8(static_cast<std::uint8_t>(nrbf::RecordKind::ObjectNull));
      return;
    }
    U8(static_cast<std::uint8_t>(nrbf::RecordKind::BinaryObjectString));
    I32(++counter_);
    Lps(*s);
  }

  static const nrbf::ClassLayout& LayoutFor(Kind k) {
    const SavedLayouts& l = Layouts();
    const nrbf::StringIntDictionaryLayouts& dl = nrbf::StringIntDictionaryClassLayouts();
    switch (k) {
      case kGameData: return *l.gameData;
      case kPlayer: return *l.player;
      case kLevelSystem: return *l.levelSystem;
      case kCharacter: return *l.character;
      case kJet: return *l.jet;
      case kChapter: return *l.chapter;
      case kLevel: return *l.level;
      case kSettings: return *l.settings;
      case kComparer: return *dl.comparer;
      case kPair: return *dl.pair;
      default: return *dl.withPairs;
    }
  }

  // The first object of a class carries its members and types; later ones name the first one's id.
  void ClassHeader(Kind k, std::int32_t id, const nrbf::ClassLayout* layout = nullptr) {
    if (meta_[k] != 0) {
      U8(static_cast<std::uint8_t>(nrbf::RecordKind::ClassWithId));
      I32(id);
      I32(meta_[k]);
      return;
    }
    meta_[k] = id;
    const nrbf::ClassLayout& l = layout ? *layout : LayoutFor(k);
    U8(static_cast<std::uint8_t>(l.IsSystem() ? nrbf::RecordKind::SystemClassWithMembersAndTypes
                                              : nrbf::RecordKind::ClassWithMembersAndTypes));
    I32(id);
    Lps(l.name);
    I32(static_cast<std::int32_t>(l.memberNames.size()));
    for (const std::string& n : l.memberNames) Lps(n);
    for (const MemberType& t : l.memberTypes) U8(static_cast<std::uint8_t>(t.kind));
    for (const MemberType& t : l.memberTypes) {
      switch (t.kind) {
        case nrbf::BinaryType::Primitive:
        case nrbf::BinaryType::PrimitiveArray: U8(static_cast<std::uint8_t>(t.primitive)); break;
        case nrbf::BinaryType::SystemClass: Lps(t.className); break;
        case nrbf::BinaryType::Class:
          Lps(t.className);
          I32(libraryId_);
          break;
        default: break;
      }
    }
    if (!l.IsSystem()) I32(libraryId_);
  }

  // A member that refers to an object: null, a reference to one already met, or a new id and a queued write.
  void RefTo(Kind k, const void* object, bool mayRepeat) {
    if (object == nullptr) {
      U8(static_cast<std::uint8_t>(nrbf::RecordKind::ObjectNull));
      return;
    }
    if (mayRepeat) {
      if (auto it = seen_.find(object); it != seen_.end()) {
        U8(static_cast<std::uint8_t>(nrbf::RecordKind::MemberReference));
        I32(it->second);
        return;
      }
    }
    const std::int32_t id = ++counter_;
    if (mayRepeat) seen_.emplace(object, id);
    queue_.push_back({k, object, id});
    U8(static_cast<std::uint8_t>(nrbf::RecordKind::MemberReference));
    I32(id);
  }

  void NullRun(std::size_t run) {
    if (run == 1) {
      U8(static_cast<std::uint8_t>(nrbf::RecordKind::ObjectNull));
    } else if (run < 256) {
      U8(static_cast<std::uint8_t>(nrbf::RecordKind::ObjectNullMultiple256));
      U8(static_cast<std::uint8_t>(run));
    } else {
      U8(static_cast<std::uint8_t>(nrbf::RecordKind::ObjectNullMultiple));
      I32(static_cast<std::int32_t>(run));
    }
  }

  template <class T>
  void RecordArray(std::int32_t id, const std::vector<std::shared_ptr<T>>& a, const char* className, Kind element) {
    U8(static_cast<std::uint8_t>(nrbf::RecordKind::BinaryArray));
    I32(id);
    U8(0);  // single
    I32(1);
    I32(static_cast<std::int32_t>(a.size()));
    U8(static_cast<std::uint8_t>(nrbf::BinaryType::Class));
    Lps(className);
    I32(libraryId_);
    std::size_t run = 0;
    for (const auto& p : a) {
      if (!p) {
        ++run;
        continue;
      }
      if (run != 0) NullRun(run);
      run = 0;
      RefTo(element, p.get(), p.use_count() > 1);
    }
    if (run != 0) NullRun(run);
  }

  void WritePending(const Pending& p) {
    switch (p.kind) {
      case kIntArray:
      case kFloatArray: {
        U8(static_cast<std::uint8_t>(nrbf::RecordKind::ArraySinglePrimitive));
        I32(p.id);
        if (p.kind == kIntArray) {
          const auto& a = *static_cast<const std::vector<std::int32_t>*>(p.object);
          I32(static_cast<std::int32_t>(a.size()));
          U8(static_cast<std::uint8_t>(nrbf::PrimitiveType::Int32));
          for (std::int32_t v : a) I32(v);
        } else {
          const auto& a = *static_cast<const std::vector<float>*>(p.object);
          I32(static_cast<std::int32_t>(a.size()));
          U8(static_cast<std::uint8_t>(nrbf::PrimitiveType::Single));
          for (float v : a) Single(v);
        }
        return;
      }
      case kJetArray:
        return RecordArray(p.id, *static_cast<const std::vector<std::shared_ptr<JetData>>*>(p.object), "JetData", kJet);
      case kChapterArray:
        return RecordArray(p.id, *static_cast<const std::vector<std::shared_ptr<ChapterData>>*>(p.object),
                           "ChapterData", kChapter);
      case kLevelArray:
        return RecordArray(p.id, *static_cast<const std::vector<std::shared_ptr<LevelData>>*>(p.object), "LevelData",
                           kLevel);
      case kCharacterArray:
        return RecordArray(p.id, *static_cast<const std::vector<std::shared_ptr<Character>>*>(p.object), "Character",
                           kCharacter);
      case kPlayer: {
        const auto& x = *static_cast<const PlayerData*>(p.object);
        ClassHeader(kPlayer, p.id);
        Str(x.playerName);
        RefTo(kDictionary, x.playerData ? &*x.playerData : nullptr, false);
        RefTo(kLevelSystem, x.playerLevel.get(), x.playerLevel.use_count() > 1);
        RefTo(kCharacterArray, x.characters ? &*x.characters : nullptr, false);
        Single(x.player_xp);
        return;
      }
      case kLevelSystem: {
        const auto& x = *static_cast<const LevelSystem*>(p.object);
        ClassHeader(kLevelSystem, p.id);
        I32(x.level);
        I32(x.experience);
        I32(x.experienceToNextLevel);
        return;
      }
      case kCharacter: {
        const auto& x = *static_cast<const Character*>(p.object);
        ClassHeader(kCharacter, p.id);
        Str(x.name);
        U8(x.bought ? 1 : 0);
        I32(x.price);
        RefTo(kFloatArray, x.fakeStats ? &*x.fakeStats : nullptr, false);
        return;
      }
      case kJet: {
        const auto& x = *static_cast<const JetData*>(p.object);
        ClassHeader(kJet, p.id);
        Str(x.ID);
        Str(x.jetName);
        U8(x.unlocked ? 1 : 0);
        U8(x.bought ? 1 : 0);
        I32(x.jetNumber);
        return;
      }
      case kChapter: {
        const auto& x = *static_cast<const ChapterData*>(p.object);
        ClassHeader(kChapter, p.id);
        Str(x.c_chapterName);
        I32(x.c_id);
        Str(x.c_sceneName);
        U8(x.c_unlocked ? 1 : 0);
        U8(x.c_cleared ? 1 : 0);
        U8(x.c_init ? 1 : 0);
        I32(x.c_cash);
        I32(x.c_lastSelected);
        RefTo(kLevelArray, x.c_levels ? &*x.c_levels : nullptr, false);
        return;
      }
      case kLevel: {
        const auto& x = *static_cast<const LevelData*>(p.object);
        ClassHeader(kLevel, p.id);
        Str(x.l_name);
        I32(x.l_id);
        U8(x.l_unlocked ? 1 : 0);
        U8(x.l_cleared ? 1 : 0);
        I32(x.stars);
        RefTo(kIntArray, x.l_stars ? &*x.l_stars : nullptr, false);
        return;
      }
      case kSettings: {
        const auto& x = *static_cast<const GameSettings*>(p.object);
        ClassHeader(kSettings, p.id);
        I32(x.quality);
        I32(x.fps);
        U8(x.music ? 1 : 0);
        U8(x.sfx ? 1 : 0);
        return;
      }
      case kDictionary: {
        const auto& t = *static_cast<const StringIntTable*>(p.object);
        const nrbf::StringIntPairs shape{{}, t.Version(), t.HashSize()};
        const bool withPairs = t.Size() > 0 || nrbf::DictionaryHasPairs(shape);
        const nrbf::StringIntDictionaryLayouts& dl = nrbf::StringIntDictionaryClassLayouts();
        ClassHeader(withPairs ? kDictionary : kDictionaryWithoutPairs, p.id,
                    withPairs ? dl.withPairs.get() : dl.withoutPairs.get());
        I32(t.Version());
        RefTo(kComparer, &t, false);
        I32(withPairs ? (t.HashSize() > 0 ? t.HashSize() : nrbf::DictionaryHashSize(std::max<std::size_t>(t.Size(), 1)))
                      : 0);
        if (withPairs) RefTo(kPairArray, &t, false);
        return;
      }
      case kComparer: ClassHeader(kComparer, p.id); return;
      case kPairArray: {
        const auto& t = *static_cast<const StringIntTable*>(p.object);
        U8(static_cast<std::uint8_t>(nrbf::RecordKind::BinaryArray));
        I32(p.id);
        U8(0);
        I32(1);
        I32(static_cast<std::int32_t>(t.Size()));
        U8(static_cast<std::uint8_t>(nrbf::BinaryType::SystemClass));
        Lps(nrbf::kStringIntPairClass);
        for (const auto& [key, value] : t.Pairs()) {
          // structs are written in place with ids of their own, negated
          ClassHeader(kPair, -(++counter_));
          U8(static_cast<std::uint8_t>(nrbf::RecordKind::BinaryObjectString));
          I32(++counter_);
          Lps(key);
          I32(value);
        }
        return;
      }
      default: return;
    }
  }

  std::vector<std::uint8_t>& out_;
  std::int32_t counter_ = 0;
  std::int32_t libraryId_ = 0;
  std::int32_t meta_[kClassCount] = {};
  std::vector<Pending> queue_;
  std::unordered_map<const void*, std::int32_t> seen_;
};

}  // namespace

GameDataDecodeResult GameDataFromGraph(const nrbf::Graph& graph) {
  GameDataDecodeResult r;
  try {
    r.data = FromGraph(graph).Root();
    r.ok = true;
  } catch (const nrbf::CodecFailure& f) {
    r.error = f.error;
  }
  return r;
}

GameDataDecodeResult DecodeGameData(std::span<const std::uint8_t> bytes) {
  nrbf::ReadResult read = nrbf::Read(bytes);
  if (!read) {
    GameDataDecodeResult r;
    r.error = std::move(read.error);
    return r;
  }
  return GameDataFromGraph(read.graph);
}

nrbf::Graph GameDataToGraph(const GameData& data) { return ToGraph().Build(data); }

bool EncodeGameData(const GameData& data, std::vector<std::uint8_t>& out, nrbf::Error* error) {
  (void)error;  // a GameData always has a valid form
  out.clear();
  DirectWriter(out).Write(data);
  return true;
}

bool EncodeGameDataThroughGraph(const GameData& data, std::vector<std::uint8_t>& out, nrbf::Error* error) {
  return nrbf::Write(GameDataToGraph(data), out, error);
}

std::vector<std::uint8_t> EncodeGameData(const GameData& data) {
  std::vector<std::uint8_t> out;
  out.reserve(8192);
  EncodeGameData(data, out, nullptr);
  return out;
}

GameData CloneGameData(const GameData& data) {
  GameDataDecodeResult r = GameDataFromGraph(GameDataToGraph(data));
  return r.ok ? std::move(r.data) : GameData{};
}

}  // namespace sky
