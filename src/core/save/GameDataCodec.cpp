#include "core/save/GameDataCodec.h"

#include <fmt/format.h>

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

// ---- graph -> GameData ------------------------------------------------------------------------------------

class FromGraph {
 public:
  explicit FromGraph(const Graph& g) : g_(g) {}

  GameData Root() {
    const ClassObject* c = g_.AsClass(g_.root);
    if (c == nullptr || g_.LayoutOf(*c).name != "GameData") {
      throw nrbf::CodecFailure(nrbf::Error{g_.objects[g_.root].offset, "", "",
                                           fmt::format("the root object is {}, not a GameData", Describe(g_.root))});
    }
    GameData d;
    const Ctx x{g_.root, c, 0};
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
    if (made_.empty()) made_.resize(g_.objects.size());
    if (made_[index]) return std::static_pointer_cast<T>(made_[index]);
    auto out = std::make_shared<T>();
    made_[index] = out;
    (this->*build)(Ctx{index, c, 0}, *out);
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
  std::vector<std::shared_ptr<void>> made_;  // by object index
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
