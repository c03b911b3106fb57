/*
 * Turns a path of object keys and array indexes into a line and column by walking the raw JSON
 * text, without building a document. Find steps into one container per path element, using
 * ReadString and SkipValue to get past what lies before the target, and At converts the final
 * offset. The helpers share one offset passed by reference and move it past what they consume.
 * After a false return that offset may sit mid-token, so Find gives up with a default
 * TextPosition.
 */
#include "platform/content/JsonLocator.h"

#include "platform/base/Utf8.h"

namespace sky::content {
namespace {
// Deeper than any content we write; guards the recursion against hostile files.
constexpr int kMaxDepth = 512;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void JsonLocator::SkipSpace(size_t& i) const {
  while (i < text_.size() && (text_[i] == ' ' || text_[i] == '\t' || text_[i] == '\n' || text_[i] == '\r')) ++i;
}

// A null out skips the string with the same escape checks but stores nothing, which is how
// SkipValue uses it.
bool JsonLocator::ReadString(size_t& i, std::string* out) const {
  if (i >= text_.size() || text_[i] != '"') return false;
  ++i;
  while (i < text_.size()) {
    char c = text_[i++];
    if (c == '"') return true;
    if (c != '\\') {
      if (out) *out += c;
      continue;
    }
    if (i >= text_.size()) return false;
    char e = text_[i++];
    if (e != 'u') {
      if (out) {
        switch (e) {
          case 'b': *out += '\b'; break;
          case 'f': *out += '\f'; break;
          case 'n': *out += '\n'; break;
          case 'r': *out += '\r'; break;
          case 't': *out += '\t'; break;
          default: *out += e; break;  // \" \\ \/
        }
      }
      continue;
    }
    auto hex4 = [&](unsigned& cp) {
      if (i + 4 > text_.size()) return false;
      cp = 0;
      for (int k = 0; k < 4; ++k) {
        int d = HexDigit(text_[i++]);
        if (d < 0) return false;
        cp = cp * 16 + static_cast<unsigned>(d);
      }
      return true;
    };
    unsigned cp = 0;
    if (!hex4(cp)) return false;
    // Characters above U+FFFF come as two escapes. For D83D then DE00 this gives 0x10000 + (0x3D
    // << 10) + 0x200 = 0x1F600.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text_.size() && text_[i] == '\\' && text_[i + 1] == 'u') {
      // hex4 advances i even when it fails, so the start of the second escape is kept; if that is
      // no low surrogate, the outer loop reads it again on its own.
      size_t back = i;
      i += 2;
      unsigned low = 0;
      if (hex4(low) && low >= 0xDC00 && low < 0xE000) cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      else i = back;
    }
    if (out) AppendUtf8(*out, static_cast<char32_t>(cp));
  }
  return false;
}

bool JsonLocator::SkipValue(size_t& i, int depth) const {
  if (depth > kMaxDepth) return false;
  SkipSpace(i);
  if (i >= text_.size()) return false;
  char c = text_[i];
  if (c == '"') return ReadString(i, nullptr);
  if (c == '{' || c == '[') {
    char close = c == '{' ? '}' : ']';
    ++i;
    SkipSpace(i);
    if (i < text_.size() && text_[i] == close) return ++i, true;
    for (;;) {
      if (c == '{') {
        SkipSpace(i);
        if (!ReadString(i, nullptr)) return false;
        SkipSpace(i);
        if (i >= text_.size() || text_[i] != ':') return false;
        ++i;
      }
      if (!SkipValue(i, depth + 1)) return false;
      SkipSpace(i);
      if (i >= text_.size()) return false;
      if (text_[i] == ',') { ++i; continue; }
      if (text_[i] == close) return ++i, true;
      return false;
    }
  }
  // A number or a literal: runs to the next delimiter.
  size_t start = i;
  // The token's content is not checked, only that it has one. In [1,] the value after the comma is
  // empty, so the skip fails.
  while (i < text_.size() && text_[i] != ',' && text_[i] != '}' && text_[i] != ']' && text_[i] != ' ' &&
         text_[i] != '\n' && text_[i] != '\r' && text_[i] != '\t')
    ++i;
  return i > start;
}

// An empty path gives the position of the top-level value.
TextPosition JsonLocator::Find(const std::vector<JsonStep>& steps) const {
  size_t i = 0;
  SkipSpace(i);
  for (const JsonStep& step : steps) {
    if (i >= text_.size()) return {};
    if (const std::string* key = std::get_if<std::string>(&step)) {
      if (text_[i] != '{') return {};
      ++i;
      size_t found = std::string_view::npos;
      SkipSpace(i);
      if (i < text_.size() && text_[i] == '}') return {};
      for (;;) {
        SkipSpace(i);
        std::string name;
        if (!ReadString(i, &name)) return {};
        SkipSpace(i);
        if (i >= text_.size() || text_[i] != ':') return {};
        ++i;
        SkipSpace(i);
        // The scan goes on after a match, so the last duplicate wins: for {"a":1,"a":2} the result
        // points at 2.
        if (name == *key) found = i;
        if (!SkipValue(i, 1)) return {};
        SkipSpace(i);
        if (i < text_.size() && text_[i] == ',') { ++i; continue; }
        break;
      }
      if (found == std::string_view::npos) return {};
      i = found;
    } else {
      size_t index = std::get<size_t>(step);
      if (text_[i] != '[') return {};
      ++i;
      // Index 2 in [10,20,30] skips 10 and 20 with their commas and stops at 30. An index past the
      // end finds no comma and fails; index 0 of an empty array is caught by the bracket check
      // below.
      for (size_t k = 0; k < index; ++k) {
        if (!SkipValue(i, 1)) return {};
        SkipSpace(i);
        if (i >= text_.size() || text_[i] != ',') return {};
        ++i;
      }
      SkipSpace(i);
      if (i >= text_.size() || text_[i] == ']') return {};
    }
  }
  return At(i);
}

// Both numbers start at 1 and columns count bytes, so a two-byte UTF-8 character advances the
// column by two. An offset past the end stops at the end of the text.
TextPosition JsonLocator::At(size_t offset) const {
  TextPosition p{1, 1};
  for (size_t i = 0; i < offset && i < text_.size(); ++i) {
    if (text_[i] == '\n') {
      ++p.line;
      p.column = 1;
    } else {
      ++p.column;
    }
  }
  return p;
}

}  // namespace sky::content
