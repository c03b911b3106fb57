#include "core/save/GameDataJson.h"

#include "platform/base/JsonString.h"

#include <fmt/format.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>

namespace sky {
namespace {

using Json = nlohmann::json;

// Writes the dump in the same layout as the reference dumps: objects one member a line, arrays of scalars
// and the currency pairs on one line each, records numbered in the order they are met.
class Printer {
 public:
  std::string Print(const GameData& d) {
    Open(1, "GameData");
    Key("version", FormatSingle(d.version));
    Key("wheelPrizes", Ints(d.wheelPrizes));
    Key("selectedHeliIndex", Int(d.selectedHeliIndex));
    Key("selectedLevelIndex", Int(d.selectedLevelIndex));
    Key("selectedChapterIndex", Int(d.selectedChapterIndex));
    Key("sound", Bool(d.sound));
    Key("gameInit", Bool(d.gameInit));
    KeyRecord("player", d.player, &Printer::Player);
    KeyArray("jets", d.jets, &Printer::Jet);
    KeyRecord("selectedJet", d.selectedJet, &Printer::Jet);
    KeyArray("chapters", d.chapters, &Printer::Chapter);
    KeyRecord("settings", d.settings, &Printer::Settings);
    Key("currentRewardIndex", Int(d.currentRewardIndex));
    Key("currentwheelPrize", Int(d.currentwheelPrize), true);
    Close();
    out_ += '\n';
    return std::move(out_);
  }

 private:
  template <class T>
  using Body = void (Printer::*)(const T&);

  static std::string Int(std::int32_t v) { return std::to_string(v); }
  static std::string Bool(bool v) { return v ? "true" : "false"; }
  static std::string Str(const NullableString& s) {
    if (!s) return "null";
    std::string out;
    AppendJsonString(out, *s);
    return out;
  }
  static std::string Ints(const NullableArray<std::int32_t>& a) {
    if (!a) return "null";
    std::string out = "[";
    for (std::size_t i = 0; i < a->size(); ++i) out += (i ? ", " : "") + std::to_string((*a)[i]);
    return out + "]";
  }
  static std::string Floats(const NullableArray<float>& a) {
    if (!a) return "null";
    std::string out = "[";
    for (std::size_t i = 0; i < a->size(); ++i) out += (i ? ", " : "") + FormatSingle((*a)[i]);
    return out + "]";
  }

  void Indent() { out_.append(static_cast<std::size_t>(depth_) * 2, ' '); }
  void Open(int id, std::string_view type) {
    out_ += "{\n";
    ++depth_;
    first_ = true;
    KeyRaw("$id", std::to_string(id));
    KeyRaw("$type", fmt::format("\"{}\"", type));
  }
  void Close() {
    out_ += '\n';
    --depth_;
    Indent();
    out_ += '}';
    first_ = false;
  }
  void BeginKey(std::string_view key) {
    if (!first_) out_ += ",\n";
    first_ = false;
    Indent();
    AppendJsonString(out_, key);
    out_ += ": ";
  }
  void KeyRaw(std::string_view key, const std::string& value) {
    BeginKey(key);
    out_ += value;
  }
  void Key(std::string_view key, const std::string& value, bool = false) { KeyRaw(key, value); }

  template <class T>
  void RecordValue(const std::shared_ptr<T>& p, std::string_view type, Body<T> body) {
    if (!p) {
      out_ += "null";
      return;
    }
    if (auto it = ids_.find(p.get()); it != ids_.end()) {
      out_ += fmt::format("{{\"$ref\": {}}}", it->second);
      return;
    }
    const int id = ++counter_;
    ids_.emplace(p.get(), id);
    Open(id, type);
    (this->*body)(*p);
    Close();
  }

  template <class T>
  void KeyRecord(std::string_view key, const std::shared_ptr<T>& p, Body<T> body) {
    BeginKey(key);
    RecordValue(p, TypeName<T>(), body);
  }

  template <class T>
  void KeyArray(std::string_view key, const NullableArray<std::shared_ptr<T>>& a, Body<T> body) {
    BeginKey(key);
    if (!a) {
      out_ += "null";
      return;
    }
    if (a->empty()) {
      out_ += "[]";
      return;
    }
    out_ += "[\n";
    ++depth_;
    for (std::size_t i = 0; i < a->size(); ++i) {
      if (i) out_ += ",\n";
      Indent();
      RecordValue((*a)[i], TypeName<T>(), body);
    }
    out_ += '\n';
    --depth_;
    Indent();
    out_ += ']';
    first_ = false;
  }

  template <class T>
  static std::string_view TypeName() {
    if constexpr (std::is_same_v<T, PlayerData>) return "PlayerData";
    if constexpr (std::is_same_v<T, JetData>) return "JetData";
    if constexpr (std::is_same_v<T, ChapterData>) return "ChapterData";
    if constexpr (std::is_same_v<T, LevelData>) return "LevelData";
    if constexpr (std::is_same_v<T, GameSettings>) return "GameSettings";
    if constexpr (std::is_same_v<T, LevelSystem>) return "LevelSystem";
    if constexpr (std::is_same_v<T, Character>) return "Character";
    return "";
  }

  void Player(const PlayerData& p) {
    Key("playerName", Str(p.playerName));
    BeginKey("playerData");
    if (!p.playerData) {
      out_ += "null";
    } else if (p.playerData->Size() == 0) {
      out_ += "[]";
    } else {
      out_ += "[\n";
      ++depth_;
      const auto& pairs = p.playerData->Pairs();
      for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (i) out_ += ",\n";
        Indent();
        out_ += '[';
        AppendJsonString(out_, pairs[i].first);
        out_ += fmt::format(", {}]", pairs[i].second);
      }
      out_ += '\n';
      --depth_;
      Indent();
      out_ += ']';
    }
    KeyRecord("playerLevel", p.playerLevel, &Printer::Level);
    KeyArray("characters", p.characters, &Printer::Char);
    Key("player_xp", FormatSingle(p.player_xp));
  }
  void Level(const LevelSystem& l) {
    Key("level", Int(l.level));
    Key("experience", Int(l.experience));
    Key("experienceToNextLevel", Int(l.experienceToNextLevel));
  }
  void Char(const Character& c) {
    Key("name", Str(c.name));
    Key("bought", Bool(c.bought));
    Key("price", Int(c.price));
    Key("fakeStats", Floats(c.fakeStats));
  }
  void Jet(const JetData& j) {
    Key("ID", Str(j.ID));
    Key("jetName", Str(j.jetName));
    Key("unlocked", Bool(j.unlocked));
    Key("bought", Bool(j.bought));
    Key("jetNumber", Int(j.jetNumber));
  }
  void Chapter(const ChapterData& c) {
    Key("c_chapterName", Str(c.c_chapterName));
    Key("c_id", Int(c.c_id));
    Key("c_sceneName", Str(c.c_sceneName));
    Key("c_unlocked", Bool(c.c_unlocked));
    Key("c_cleared", Bool(c.c_cleared));
    Key("c_init", Bool(c.c_init));
    Key("c_cash", Int(c.c_cash));
    Key("c_lastSelected", Int(c.c_lastSelected));
    KeyArray("c_levels", c.c_levels, &Printer::LevelRec);
  }
  void LevelRec(const LevelData& l) {
    Key("l_name", Str(l.l_name));
    Key("l_id", Int(l.l_id));
    Key("l_unlocked", Bool(l.l_unlocked));
    Key("l_cleared", Bool(l.l_cleared));
    Key("stars", Int(l.stars));
    Key("l_stars", Ints(l.l_stars));
  }
  void Settings(const GameSettings& s) {
    Key("quality", Int(s.quality));
    Key("fps", Int(s.fps));
    Key("music", Bool(s.music));
    Key("sfx", Bool(s.sfx));
  }

  std::string out_;
  int depth_ = 0;
  bool first_ = true;
  int counter_ = 1;  // the root is 1
  std::unordered_map<const void*, int> ids_;
};

// ---- JSON -> GameData -------------------------------------------------------------------------------------

struct JsonFault {
  std::string message;
};

class Parser {
 public:
  GameData Root(const Json& j) {
    GameData d;
    Expect(j.is_object(), "", "the document is not a JSON object");
    const std::string at = "";
    CheckType(j, at, "GameData");
    ids_[IdOf(j, at)] = nullptr;
    d.version = Single(j, at, "version");
    d.wheelPrizes = IntArray(j, at, "wheelPrizes");
    d.selectedHeliIndex = Int(j, at, "selectedHeliIndex");
    d.selectedLevelIndex = Int(j, at, "selectedLevelIndex");
    d.selectedChapterIndex = Int(j, at, "selectedChapterIndex");
    d.sound = Bool(j, at, "sound");
    d.gameInit = Bool(j, at, "gameInit");
    d.player = Record<PlayerData>(Member(j, at, "player"), at + "/player", "PlayerData", &Parser::Player);
    d.jets = RecordArray<JetData>(j, at, "jets", "JetData", &Parser::Jet);
    d.selectedJet = Record<JetData>(Member(j, at, "selectedJet"), at + "/selectedJet", "JetData", &Parser::Jet);
    d.chapters = RecordArray<ChapterData>(j, at, "chapters", "ChapterData", &Parser::Chapter);
    d.settings = Record<GameSettings>(Member(j, at, "settings"), at + "/settings", "GameSettings", &Parser::Settings);
    d.currentRewardIndex = Int(j, at, "currentRewardIndex");
    d.currentwheelPrize = Int(j, at, "currentwheelPrize");
    return d;
  }

 private:
  template <class T>
  using Body = void (Parser::*)(const Json&, const std::string&, T&);

  static void Expect(bool ok, const std::string& at, std::string message) {
    if (!ok) throw JsonFault{fmt::format("{}: {}", at.empty() ? "/" : at, message)};
  }
  static const Json& Member(const Json& j, const std::string& at, const char* name) {
    auto it = j.find(name);
    Expect(it != j.end(), at, fmt::format("member \"{}\" missing", name));
    return *it;
  }
  static std::int64_t IdOf(const Json& j, const std::string& at) {
    auto it = j.find("$id");
    Expect(it != j.end() && it->is_number_integer(), at, "record without an integer \"$id\"");
    return it->get<std::int64_t>();
  }
  static void CheckType(const Json& j, const std::string& at, std::string_view type) {
    auto it = j.find("$type");
    Expect(it != j.end() && it->is_string() && it->get<std::string>() == type, at,
           fmt::format("expected \"$type\": \"{}\"", type));
  }
  static std::int32_t ToInt(const Json& v, const std::string& at) {
    Expect(v.is_number_integer(), at, "expected an integer");
    if (v.is_number_unsigned()) {
      Expect(v.get<std::uint64_t>() <= 0x7FFFFFFFu, at, "integer out of the Int32 range");
    } else {
      const auto x = v.get<std::int64_t>();
      Expect(x >= std::numeric_limits<std::int32_t>::min() && x <= std::numeric_limits<std::int32_t>::max(), at,
             "integer out of the Int32 range");
    }
    return static_cast<std::int32_t>(v.get<std::int64_t>());
  }
  static float ToSingle(const Json& v, const std::string& at) {
    if (v.is_string()) {
      const std::string s = v.get<std::string>();
      if (s == "Infinity") return std::numeric_limits<float>::infinity();
      if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
      std::uint32_t bits = 0;
      if (s.size() == 15 && s.starts_with("NaN(0x") && s.back() == ')') {
        auto [p, ec] = std::from_chars(s.data() + 6, s.data() + 14, bits, 16);
        if (ec == std::errc() && p == s.data() + 14) {
          const float f = std::bit_cast<float>(bits);
          Expect(std::isnan(f), at, fmt::format("\"{}\" is not a NaN bit pattern", s));
          return f;
        }
      }
      Expect(false, at, fmt::format("\"{}\" is not a Single", s));
    }
    Expect(v.is_number(), at, "expected a number");
    return static_cast<float>(v.get<double>());
  }
  static std::int32_t Int(const Json& j, const std::string& at, const char* name) {
    return ToInt(Member(j, at, name), at + "/" + name);
  }
  static float Single(const Json& j, const std::string& at, const char* name) {
    return ToSingle(Member(j, at, name), at + "/" + name);
  }
  static bool Bool(const Json& j, const std::string& at, const char* name) {
    const Json& v = Member(j, at, name);
    Expect(v.is_boolean(), at + "/" + name, "expected true or false");
    return v.get<bool>();
  }
  static NullableString Str(const Json& j, const std::string& at, const char* name) {
    const Json& v = Member(j, at, name);
    if (v.is_null()) return std::nullopt;
    Expect(v.is_string(), at + "/" + name, "expected a string or null");
    return v.get<std::string>();
  }
  static NullableArray<std::int32_t> IntArray(const Json& j, const std::string& at, const char* name) {
    const Json& v = Member(j, at, name);
    if (v.is_null()) return std::nullopt;
    const std::string here = at + "/" + name;
    Expect(v.is_array(), here, "expected an array or null");
    std::vector<std::int32_t> out;
    for (std::size_t i = 0; i < v.size(); ++i) out.push_back(ToInt(v[i], fmt::format("{}/{}", here, i)));
    return out;
  }
  static NullableArray<float> FloatArray(const Json& j, const std::string& at, const char* name) {
    const Json& v = Member(j, at, name);
    if (v.is_null()) return std::nullopt;
    const std::string here = at + "/" + name;
    Expect(v.is_array(), here, "expected an array or null");
    std::vector<float> out;
    for (std::size_t i = 0; i < v.size(); ++i) out.push_back(ToSingle(v[i], fmt::format("{}/{}", here, i)));
    return out;
  }

  template <class T>
  std::shared_ptr<T> Record(const Json& v, const std::string& at, std::string_view type, Body<T> body) {
    if (v.is_null()) return nullptr;
    Expect(v.is_object(), at, fmt::format("expected a {} record or null", type));
    if (auto ref = v.find("$ref"); ref != v.end()) {
      Expect(ref->is_number_integer(), at, "\"$ref\" is not an integer");
      auto it = ids_.find(ref->get<std::int64_t>());
      Expect(it != ids_.end() && it->second != nullptr, at,
             fmt::format("\"$ref\": {} names no earlier record", ref->dump()));
      Expect(types_[ref->get<std::int64_t>()] == type, at, fmt::format("\"$ref\" names a record that is not a {}", type));
      return std::static_pointer_cast<T>(it->second);
    }
    CheckType(v, at, type);
    const std::int64_t id = IdOf(v, at);
    Expect(!ids_.contains(id), at, fmt::format("\"$id\": {} is used twice", id));
    auto out = std::make_shared<T>();
    ids_[id] = out;
    types_[id] = std::string(type);
    (this->*body)(v, at, *out);
    return out;
  }

  template <class T>
  NullableArray<std::shared_ptr<T>> RecordArray(const Json& j, const std::string& at, const char* name,
                                                std::string_view type, Body<T> body) {
    const Json& v = Member(j, at, name);
    if (v.is_null()) return std::nullopt;
    const std::string here = at + "/" + name;
    Expect(v.is_array(), here, "expected an array or null");
    std::vector<std::shared_ptr<T>> out;
    for (std::size_t i = 0; i < v.size(); ++i) out.push_back(Record<T>(v[i], fmt::format("{}/{}", here, i), type, body));
    return out;
  }

  void Player(const Json& j, const std::string& at, PlayerData& p) {
    p.playerName = Str(j, at, "playerName");
    const Json& table = Member(j, at, "playerData");
    if (!table.is_null()) {
      const std::string here = at + "/playerData";
      Expect(table.is_array(), here, "expected an array of [key, value] pairs or null");
      std::vector<StringIntTable::Pair> pairs;
      for (std::size_t i = 0; i < table.size(); ++i) {
        const Json& pair = table[i];
        const std::string pat = fmt::format("{}/{}", here, i);
        Expect(pair.is_array() && pair.size() == 2 && pair[0].is_string(), pat, "expected [key, value]");
        const std::string key = pair[0].get<std::string>();
        for (const auto& [k, v] : pairs) Expect(k != key, pat, fmt::format("key \"{}\" is repeated", key));
        pairs.emplace_back(key, ToInt(pair[1], pat + "/1"));
      }
      const auto n = static_cast<std::int32_t>(pairs.size());
      p.playerData = StringIntTable(std::move(pairs), n);
    }
    p.playerLevel = Record<LevelSystem>(Member(j, at, "playerLevel"), at + "/playerLevel", "LevelSystem", &Parser::Level);
    p.characters = RecordArray<Character>(j, at, "characters", "Character", &Parser::Char);
    p.player_xp = Single(j, at, "player_xp");
  }
  void Level(const Json& j, const std::string& at, LevelSystem& l) {
    l.level = Int(j, at, "level");
    l.experience = Int(j, at, "experience");
    l.experienceToNextLevel = Int(j, at, "experienceToNextLevel");
  }
  void Char(const Json& j, const std::string& at, Character& c) {
    c.name = Str(j, at, "name");
    c.bought = Bool(j, at, "bought");
    c.price = Int(j, at, "price");
    c.fakeStats = FloatArray(j, at, "fakeStats");
  }
  void Jet(const Json& j, const std::string& at, JetData& x) {
    x.ID = Str(j, at, "ID");
    x.jetName = Str(j, at, "jetName");
    x.unlocked = Bool(j, at, "unlocked");
    x.bought = Bool(j, at, "bought");
    x.jetNumber = Int(j, at, "jetNumber");
  }
  void Chapter(const Json& j, const std::string& at, ChapterData& c) {
    c.c_chapterName = Str(j, at, "c_chapterName");
    c.c_id = Int(j, at, "c_id");
    c.c_sceneName = Str(j, at, "c_sceneName");
    c.c_unlocked = Bool(j, at, "c_unlocked");
    c.c_cleared = Bool(j, at, "c_cleared");
    c.c_init = Bool(j, at, "c_init");
    c.c_cash = Int(j, at, "c_cash");
    c.c_lastSelected = Int(j, at, "c_lastSelected");
    c.c_levels = RecordArray<LevelData>(j, at, "c_levels", "LevelData", &Parser::LevelRec);
  }
  void LevelRec(const Json& j, const std::string& at, LevelData& l) {
    l.l_name = Str(j, at, "l_name");
    l.l_id = Int(j, at, "l_id");
    l.l_unlocked = Bool(j, at, "l_unlocked");
    l.l_cleared = Bool(j, at, "l_cleared");
    l.stars = Int(j, at, "stars");
    l.l_stars = IntArray(j, at, "l_stars");
  }
  void Settings(const Json& j, const std::string& at, GameSettings& s) {
    s.quality = Int(j, at, "quality");
    s.fps = Int(j, at, "fps");
    s.music = Bool(j, at, "music");
    s.sfx = Bool(j, at, "sfx");
  }

  std::unordered_map<std::int64_t, std::shared_ptr<void>> ids_;
  std::unordered_map<std::int64_t, std::string> types_;
};

}  // namespace

std::string FormatSingle(float value) {
  if (std::isnan(value)) return fmt::format("\"NaN(0x{:08X})\"", std::bit_cast<std::uint32_t>(value));
  if (std::isinf(value)) return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  std::string s = fmt::format("{}", value);
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

std::string GameDataToJson(const GameData& data) { return Printer().Print(data); }

GameDataJsonResult GameDataFromJson(std::string_view text) {
  GameDataJsonResult r;
  try {
    const Json j = Json::parse(text.begin(), text.end());
    r.data = Parser().Root(j);
    r.ok = true;
  } catch (const JsonFault& f) {
    r.error = f.message;
  } catch (const Json::exception& e) {
    r.error = e.what();
  }
  return r;
}

}  // namespace sky
