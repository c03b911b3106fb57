/*
 * Turns a GameData into readable JSON text and back. The Printer builds the text by hand to
 * control its layout, while the Parser walks a document parsed by nlohmann::json; both follow the
 * schema's member lists. Records carry an "$id", and a record met again is written as a "$ref" to
 * it, so sharing survives the round trip. Parsing is strict: a missing member, wrong type or
 * repeated id throws a JsonFault with the path to the place, which GameDataFromJson turns into an
 * error result.
 */
#include "core/save/GameDataJson.h"

#include "core/save/GameDataSchema.h"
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

using schema::Stream;

// Writes the dump in the same layout as the reference dumps: objects one member a line, arrays of scalars
// and the currency pairs on one line each, records numbered in the order they are met.
class Printer {
 public:
  // The root is opened by hand because no shared_ptr holds it. It takes id 1, and counter_ starts
  // at 1, so the next record met gets 2. The text is moved out, so a Printer serves one call.
  std::string Print(const GameData& d) {
    Open(1, schema::Record<GameData>::kName);
    Body(d);
    Close();
    out_ += '\n';
    return std::move(out_);
  }

 private:
  template <class R>
  void Body(const R& r) {
    schema::ForEachMember<R>([&](const auto& m) { Member(m, r.*m.field); });
  }

  template <class M>
  void Member(const M& m, const typename M::Field& v) {
    BeginKey(m.name);
    constexpr Stream s = M::kStream;
    if constexpr (s == Stream::Int32) {
      out_ += std::to_string(v);
    } else if constexpr (s == Stream::Single) {
      out_ += FormatSingle(v);
    } else if constexpr (s == Stream::Boolean) {
      out_ += v ? "true" : "false";
    } else if constexpr (s == Stream::String) {
      if (v) {
        AppendJsonString(out_, *v);
      } else {
        out_ += "null";
      }
    } else if constexpr (s == Stream::Int32Array || s == Stream::SingleArray) {
      Numbers(v);
    } else if constexpr (s == Stream::Record) {
      RecordValue(v);
    } else if constexpr (s == Stream::RecordArray) {
      RecordArray(v);
    } else {
      Table(v);
    }
  }

  template <class T>
  void Numbers(const NullableArray<T>& a) {
    if (!a) {
      out_ += "null";
      return;
    }
    out_ += '[';
    for (std::size_t i = 0; i < a->size(); ++i) {
      if (i) out_ += ", ";
      if constexpr (std::is_same_v<T, float>) {
        out_ += FormatSingle((*a)[i]);
      } else {
        out_ += std::to_string((*a)[i]);
      }
    }
    out_ += ']';
  }

  void Indent() { out_.append(static_cast<std::size_t>(depth_) * 2, ' '); }
  void Open(int id, std::string_view type) {
    out_ += "{\n";
    ++depth_;
    // Lets "$id" follow the brace without a comma.
    first_ = true;
    BeginKey("$id");
    out_ += std::to_string(id);
    BeginKey("$type");
    AppendJsonString(out_, type);
  }
  void Close() {
    out_ += '\n';
    --depth_;
    Indent();
    out_ += '}';
    // The enclosing object already has the key whose value just ended, so its next key needs a
    // comma.
    first_ = false;
  }
  // The comma is written before a key and not after a value, so the last member leaves none
  // trailing.
  void BeginKey(std::string_view key) {
    if (!first_) out_ += ",\n";
    first_ = false;
    Indent();
    AppendJsonString(out_, key);
    out_ += ": ";
  }
  // An array of one value a line, each written by `item`.
  template <class Item>
  void Lines(std::size_t n, Item item) {
    // Handled apart so that an empty array stays on one line.
    if (n == 0) {
      out_ += "[]";
      return;
    }
    out_ += "[\n";
    ++depth_;
    for (std::size_t i = 0; i < n; ++i) {
      if (i) out_ += ",\n";
      Indent();
      // The item writes its value only; indentation, commas and line breaks are added here.
      item(i);
    }
    out_ += '\n';
    --depth_;
    Indent();
    out_ += ']';
    first_ = false;
  }

  template <class T>
  void RecordValue(const std::shared_ptr<T>& p) {
    if (!p) {
      out_ += "null";
      return;
    }
    // Looked up by address, so two separate records with equal contents are both written in full.
    // A repeat of record 3 becomes {"$ref": 3}.
    if (auto it = ids_.find(p.get()); it != ids_.end()) {
      out_ += fmt::format("{{\"$ref\": {}}}", it->second);
      return;
    }
    const int id = ++counter_;
    // Entered before the body is written, so a record is numbered ahead of those inside it and
    // could be referred to from there.
    ids_.emplace(p.get(), id);
    Open(id, schema::Record<T>::kName);
    Body(*p);
    Close();
  }

  template <class T>
  void RecordArray(const NullableArray<std::shared_ptr<T>>& a) {
    if (!a) {
      out_ += "null";
      return;
    }
    Lines(a->size(), [&](std::size_t i) { RecordValue((*a)[i]); });
  }

  void Table(const std::optional<StringIntTable>& t) {
    if (!t) {
      out_ += "null";
      return;
    }
    const auto& pairs = t->Pairs();
    // Pairs keep the table's own order, each written like ["key", 5].
    Lines(pairs.size(), [&](std::size_t i) {
      out_ += '[';
      AppendJsonString(out_, pairs[i].first);
      out_ += fmt::format(", {}]", pairs[i].second);
    });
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

// Reads one document. ids_ and types_ fill up as records are met, and a "$ref" can only name a
// record already read in schema order, whatever the order of the text.
class Parser {
 public:
  GameData Root(const Json& j) {
    GameData d;
    Expect(j.is_object(), "", "the document is not a JSON object");
    const std::string at = "";
    CheckType(j, at, schema::Record<GameData>::kName);
    // The root's id is reserved with a null pointer: another record using it is refused as a
    // repeat, and a "$ref" to it is refused because there is no record to share.
    ids_[IdOf(j, at)] = nullptr;
    Body(j, at, d);
    return d;
  }

 private:
  // Looks members up by name, so their order in the JSON is free. Names the schema lacks are not
  // looked at.
  template <class R>
  void Body(const Json& j, const std::string& at, R& r) {
    schema::ForEachMember<R>([&](const auto& m) { Member(j, at, m, r.*m.field); });
  }

  template <class M>
  void Member(const Json& j, const std::string& at, const M& m, typename M::Field& out) {
    const Json& v = Find(j, at, m.name);
    // The path used in messages: "/chapters/0" and c_cash give "/chapters/0/c_cash".
    const std::string here = fmt::format("{}/{}", at, m.name);
    constexpr Stream s = M::kStream;
    if constexpr (s == Stream::Int32) {
      out = ToInt(v, here);
    } else if constexpr (s == Stream::Single) {
      out = ToSingle(v, here);
    } else if constexpr (s == Stream::Boolean) {
      Expect(v.is_boolean(), here, "expected true or false");
      out = v.get<bool>();
    } else if constexpr (s == Stream::String) {
      // Returning leaves out as it was, which is null because the record being filled is newly
      // made.
      if (v.is_null()) return;
      Expect(v.is_string(), here, "expected a string or null");
      out = v.get<std::string>();
    } else if constexpr (s == Stream::Int32Array || s == Stream::SingleArray) {
      if (v.is_null()) return;
      Expect(v.is_array(), here, "expected an array or null");
      // Creates the array even when there are no elements, so [] stays distinct from null.
      auto& a = out.emplace();
      a.reserve(v.size());
      for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string item = fmt::format("{}/{}", here, i);
        if constexpr (s == Stream::Int32Array) {
          a.push_back(ToInt(v[i], item));
        } else {
          a.push_back(ToSingle(v[i], item));
        }
      }
    } else if constexpr (s == Stream::Record) {
      out = Record<typename M::Element>(v, here);
    } else if constexpr (s == Stream::RecordArray) {
      if (v.is_null()) return;
      Expect(v.is_array(), here, "expected an array or null");
      auto& a = out.emplace();
      for (std::size_t i = 0; i < v.size(); ++i) {
        a.push_back(Record<typename M::Element>(v[i], fmt::format("{}/{}", here, i)));
      }
    } else {
      if (v.is_null()) return;
      Expect(v.is_array(), here, "expected an array of [key, value] pairs or null");
      std::vector<StringIntTable::Pair> pairs;
      for (std::size_t i = 0; i < v.size(); ++i) {
        const Json& pair = v[i];
        const std::string pat = fmt::format("{}/{}", here, i);
        Expect(pair.is_array() && pair.size() == 2 && pair[0].is_string(), pat, "expected [key, value]");
        const std::string key = pair[0].get<std::string>();
        // Compares with all earlier pairs, so the second use of a key is the one reported.
        for (const auto& [k, value] : pairs) Expect(k != key, pat, fmt::format("key \"{}\" is repeated", key));
        pairs.emplace_back(key, ToInt(pair[1], pat + "/1"));
      }
      // The JSON holds no version for the table, so the number of pairs is passed instead: three
      // pairs give 3.
      const auto n = static_cast<std::int32_t>(pairs.size());
      out = StringIntTable(std::move(pairs), n);
    }
  }

  // Throws on failure, so the code after a call can rely on the condition. The root's empty path
  // is shown as "/".
  static void Expect(bool ok, const std::string& at, std::string message) {
    if (!ok) throw JsonFault{fmt::format("{}: {}", at.empty() ? "/" : at, message)};
  }
  static const Json& Find(const Json& j, const std::string& at, std::string_view name) {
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
    // Numbers written with a fraction, such as 5.0, are floating point to the JSON library and are
    // refused.
    Expect(v.is_number_integer(), at, "expected an integer");
    // Values held as unsigned are tested before any conversion: 18446744073709551615 read as a
    // signed 64-bit number would become -1 and pass the range test.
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
      // The form FormatSingle writes: 6 characters of prefix, 8 hex digits at 6 to 13 and the
      // closing bracket make 15.
      if (s.size() == 15 && s.starts_with("NaN(0x") && s.back() == ')') {
        auto [p, ec] = std::from_chars(s.data() + 6, s.data() + 14, bits, 16);
        // from_chars stops at the first character that is not a hex digit, so ending at 14 proves
        // all eight were read. NaN(0x7FC00000) passes, while 7F800000 is the pattern of infinity
        // and is refused next.
        if (ec == std::errc() && p == s.data() + 14) {
          const float f = std::bit_cast<float>(bits);
          Expect(std::isnan(f), at, fmt::format("\"{}\" is not a NaN bit pattern", s));
          return f;
        }
      }
      // Always throws, so a string never reaches the number conversion below.
      Expect(false, at, fmt::format("\"{}\" is not a Single", s));
    }
    Expect(v.is_number(), at, "expected a number");
    return static_cast<float>(v.get<double>());
  }

  template <class T>
  std::shared_ptr<T> Record(const Json& v, const std::string& at) {
    constexpr std::string_view type = schema::Record<T>::kName;
    if (v.is_null()) return nullptr;
    Expect(v.is_object(), at, fmt::format("expected a {} record or null", type));
    // Tested before type and id, because a reference written by the Printer has neither.
    if (auto ref = v.find("$ref"); ref != v.end()) {
      Expect(ref->is_number_integer(), at, "\"$ref\" is not an integer");
      auto it = ids_.find(ref->get<std::int64_t>());
      Expect(it != ids_.end() && it->second != nullptr, at,
             fmt::format("\"$ref\": {} names no earlier record", ref->dump()));
      // The stored pointer has lost its type, so the recorded name must match before it is cast to
      // T.
      Expect(types_[ref->get<std::int64_t>()] == type, at, fmt::format("\"$ref\" names a record that is not a {}", type));
      return std::static_pointer_cast<T>(it->second);
    }
    CheckType(v, at, type);
    const std::int64_t id = IdOf(v, at);
    Expect(!ids_.contains(id), at, fmt::format("\"$id\": {} is used twice", id));
    auto out = std::make_shared<T>();
    // Registered before its members are read, mirroring the order in which the Printer gives out
    // numbers.
    ids_[id] = out;
    types_[id] = std::string(type);
    Body(v, at, *out);
    return out;
  }

  std::unordered_map<std::int64_t, std::shared_ptr<void>> ids_;
  std::unordered_map<std::int64_t, std::string> types_;
};

}  // namespace

std::string FormatSingle(float value) {
  // JSON has no NaN or infinity, so both are written as strings; the bits are included because NaN
  // has many patterns and the exact one should come back.
  if (std::isnan(value)) return fmt::format("\"NaN(0x{:08X})\"", std::bit_cast<std::uint32_t>(value));
  if (std::isinf(value)) return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  std::string s = fmt::format("{}", value);
  // Marks whole numbers as floating point: 3 becomes 3.0, while 0.5 and 1e+20 stay as they are.
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

std::string GameDataToJson(const GameData& data) { return Printer().Print(data); }

GameDataJsonResult GameDataFromJson(std::string_view text) {
  GameDataJsonResult r;
  try {
    const Json j = Json::parse(text.begin(), text.end());
    // The data is set only if the whole document was accepted; otherwise it stays default and ok
    // stays false.
    r.data = Parser().Root(j);
    r.ok = true;
  } catch (const JsonFault& f) {
    r.error = f.message;
  } catch (const Json::exception& e) {
    // Text that is not valid JSON ends up here, with the library's own message.
    r.error = e.what();
  }
  return r;
}

}  // namespace sky
