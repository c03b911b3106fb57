/*
 * Keeps typed values in a sorted map and mirrors them to a small text file. Open resets the object
 * and loads; loading parses into a separate map that replaces the values only when the whole file
 * checks out, and otherwise the file is renamed aside. Setters and deletes mark the object dirty
 * when something changes, and Save then rewrites the complete file. An empty path means memory
 * only, where Save succeeds without writing.
 */
#include "platform/base/Prefs.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <sstream>

#include "platform/base/AtomicFile.h"
#include "platform/base/Log.h"

namespace sky {
namespace {

// File format, one entry a line: "<i|f|s> <escaped key> <escaped value>", after a header line, and a
// closing "end <count>" line so a cut-off file is told apart from a complete one.
constexpr std::string_view kHeader = "skyhook-prefs 1";
constexpr std::uintmax_t kMaxPrefsBytes = 4u << 20;  // a few counters and flags; anything near this is damage

// Load splits its lines at whitespace, so a space, tab or line break inside a key or value has to
// be written as a backslash pair: "a b" becomes a\sb.
std::string Escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case ' ': out += "\\s"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  if (out.empty()) out = "\\0";  // keeps the field count of the line fixed
  return out;
}

// Reverses Escape. Returns false on an unknown pair or a lone backslash at the end, and `out` then
// holds only the part read so far.
bool Unescape(std::string_view s, std::string& out) {
  out.clear();
  // No clash with real text: a backslash followed by a zero is escaped to two backslashes and a
  // zero.
  if (s == "\\0") return true;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') { out += s[i]; continue; }
    if (++i >= s.size()) return false;
    switch (s[i]) {
      case '\\': out += '\\'; break;
      case 's': out += ' '; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      default: return false;
    }
  }
  return true;
}

}  // namespace

void Prefs::Open(std::filesystem::path file) {
  file_ = std::move(file);
  // Cleared before Load, which returns early for a missing file without touching the values.
  // Changes not yet saved are dropped.
  values_.clear();
  dirty_ = false;
  RemoveStaleTemporaries(file_);
  Load();
}

void Prefs::Load() {
  ReadFileResult file = ReadFileLimited(file_, kMaxPrefsBytes);
  // The path stays set, so the first Save after a change creates the file.
  if (file.status == ReadStatus::Missing) return;
  if (file.status == ReadStatus::NotAFile || file.status == ReadStatus::Unreadable) {
    // Nothing wrong is known about its content: leave it where it is and run on empty preferences, unsaved.
    Log::Error("preferences {}; running with empty preferences that are not saved this run", file.error);
    // With no path Save writes nothing, so the file that could not be read is not overwritten with
    // empty preferences.
    file_.clear();
    return;
  }
  std::istringstream in(std::string(file.bytes.begin(), file.bytes.end()));
  std::string problem;
  // Entries gather here first, so damage halfway through the file never leaves half of it in
  // `values_`.
  std::map<std::string, Value, std::less<>> read;
  if (file.status == ReadStatus::TooLarge) {
    problem = "is larger than " + std::to_string(kMaxPrefsBytes) + " bytes";
  } else {
    std::string line;
    int lineNo = 0;
    bool ended = false;
    if (!std::getline(in, line) || line != kHeader) problem = "has no preferences header";
    ++lineNo;
    while (problem.empty() && std::getline(in, line)) {
      ++lineNo;
      if (ended) { problem = "has data after its end line"; break; }
      std::istringstream ls(line);
      std::string kind, key, value, rawKey, rawValue;
      ls >> kind;
      if (kind == "end") {
        size_t count = 0;
        // The count is of distinct keys, since a repeated key overwrites its entry: two lines for
        // one key followed by "end 2" compare 2 with 1 and are refused.
        if (!(ls >> count) || count != read.size()) { problem = "has a wrong entry count"; break; }
        // Reading goes on after the end line so that a further line, even a blank one, is noticed.
        ended = true;
        continue;
      }
      if (!(ls >> rawKey >> rawValue) || !Unescape(rawKey, key) || !Unescape(rawValue, value)) {
        problem = "has a bad line " + std::to_string(lineNo);
        break;
      }
      if (kind == "i") {
        int v = 0;
        auto r = std::from_chars(value.data(), value.data() + value.size(), v);
        // The number must use up the whole text: "12x" parses as 12 but stops at the x and is
        // refused. A value outside the range of int sets r.ec.
        if (r.ec != std::errc() || r.ptr != value.data() + value.size()) { problem = "has a bad int on line " + std::to_string(lineNo); break; }
        read[key] = v;
      } else if (kind == "f") {
        // from_chars ignores the locale, as the writer does.
        float v = 0;
        auto r = std::from_chars(value.data(), value.data() + value.size(), v);
        if (r.ec != std::errc() || r.ptr != value.data() + value.size()) {
          problem = "has a bad float on line " + std::to_string(lineNo);
          break;
        }
        read[key] = v;
      } else if (kind == "s") {
        read[key] = value;
      } else {
        problem = "has an unknown entry kind on line " + std::to_string(lineNo);
        break;
      }
    }
    if (problem.empty() && !ended) problem = "is cut off (no end line)";
  }
  if (problem.empty()) {
    values_ = std::move(read);
    return;
  }
  // Keep the damaged file for a look later, and start over with empty preferences.
  std::error_code ec;
  auto aside = file_;
  aside += ".broken";
  // Looks for a free name, trying .broken, .broken1, .broken2 and so on, so earlier damaged copies
  // are not overwritten.
  for (int n = 1; std::filesystem::exists(aside, ec); ++n) {
    aside = file_;
    aside += ".broken" + std::to_string(n);
  }
  // `file_` itself keeps its value, so the next Save writes a fresh file under the usual name.
  std::filesystem::rename(file_, aside, ec);
  Log::Warn("preferences file '{}' {}; kept as '{}', starting with empty preferences", file_.filename().string(),
            problem, aside.filename().string());
}

bool Prefs::Save() {
  if (!dirty_) return true;
  // Clearing the flag keeps later calls from coming back here until another change.
  if (file_.empty()) { dirty_ = false; return true; }
  std::string text(kHeader);
  text += '\n';
  // The map is sorted, so equal contents give the same text. fmt prints the shortest digits that
  // read back as the same float, such as 0.1, so floats survive the round trip.
  for (const auto& [key, v] : values_) {
    if (auto* i = std::get_if<int>(&v)) text += "i " + Escape(key) + " " + std::to_string(*i) + "\n";
    else if (auto* f = std::get_if<float>(&v)) text += "f " + Escape(key) + " " + fmt::format("{}", *f) + "\n";
    else text += "s " + Escape(key) + " " + Escape(std::get<std::string>(v)) + "\n";
  }
  text += "end " + std::to_string(values_.size()) + "\n";
  auto r = WriteFileAtomic(file_, text);
  // The dirty flag stays set after a failure, so a later Save tries again.
  if (!r) {
    Log::Error("cannot save preferences: {}", r.error);
    return false;
  }
  dirty_ = false;
  return true;
}

bool Prefs::SameValues(const Prefs& other) const {
  if (values_.size() != other.values_.size()) return false;
  // Both maps are sorted by key, so walking them in step pairs equal keys. The type index is
  // compared first, which keeps std::get<float> from throwing on a different type. Comparing bits
  // also tells 0.0 from -0.0.
  for (auto a = values_.begin(), b = other.values_.begin(); a != values_.end(); ++a, ++b) {
    if (a->first != b->first || a->second.index() != b->second.index()) return false;
    const float* fa = std::get_if<float>(&a->second);
    if (fa ? std::bit_cast<std::uint32_t>(*fa) != std::bit_cast<std::uint32_t>(std::get<float>(b->second))
           : a->second != b->second)
      return false;
  }
  return true;
}

void Prefs::Set(std::string_view key, Value v) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    // Variant equality includes the type, so replacing int 1 with float 1 counts as a change,
    // while storing an equal value causes no write.
    if (it->second == v) return;
    it->second = std::move(v);
  } else {
    values_.emplace(std::string(key), std::move(v));
  }
  dirty_ = true;
}

// The getters never convert: a float stored under this key gives the fallback, just as a missing
// key does.
int Prefs::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return fallback;
}

float Prefs::GetFloat(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return fallback;
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::string(fallback);
}

void Prefs::SetInt(std::string_view key, int value) { Set(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Set(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
bool Prefs::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::Delete(std::string_view key) {
  auto it = values_.find(key);
  // Deleting an unknown key leaves the flag alone, so no needless write follows.
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void Prefs::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

}  // namespace sky
