/*
 * Turns label markup into runs of uniformly styled text. Tokenise cuts the source into text and
 * recognised tags, Parse pairs the tags in one pass, and a second pass applies the matched ones
 * and emits the rest as text. Tokens hold source offsets rather than copies, so malformed markup
 * can be shown exactly as typed.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace sky {
namespace {

enum class TagKind { Bold, Color, Size };

// The range of a tag includes its angle brackets. `matched` stays false until Parse finds the
// partner, and `color` and `size` matter only for an opening tag of that kind.
struct Token {
  size_t begin = 0, end = 0;  // source range
  bool isTag = false;
  bool closing = false;
  bool matched = false;
  TagKind kind = TagKind::Bold;
  glm::vec4 color{1.0f};
  float size = 0.0f;
};

struct NamedColor {
  std::string_view name;
  glm::vec4 rgba;
};

// The array size must equal the number of entries: spare slots would have empty names, which an
// empty colour value would match.
constexpr std::array<NamedColor, 16> kNamedColors{{
    {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"white", {1, 1, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"orange", {1, 0.647f, 0, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"lime", {0, 1, 0, 1}},
    {"brown", {0.647f, 0.165f, 0.165f, 1}},
    {"clear", {0, 0, 0, 0}},
    {"transparent", {0, 0, 0, 0}},
}};

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter because std::tolower is undefined for negative char values, which
           // non-ASCII bytes can be.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Strips one pair of matching quotes; a lone or mismatched quote stays and makes the value fail to
// parse later.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

// Reads the inside of <...>; false when it is not one of ours (then the characters are shown as typed).
bool ParseTag(std::string_view inner, Token& tok) {
  // A closing tag is the bare name: "/color" is accepted, "/color=red" is not. Spaces are not
  // trimmed either.
  if (!inner.empty() && inner.front() == '/') {
    tok.closing = true;
    inner.remove_prefix(1);
    if (EqualsNoCase(inner, "b")) tok.kind = TagKind::Bold;
    else if (EqualsNoCase(inner, "color")) tok.kind = TagKind::Color;
    else if (EqualsNoCase(inner, "size")) tok.kind = TagKind::Size;
    else return false;
    return true;
  }
  if (EqualsNoCase(inner, "b")) {
    tok.kind = TagKind::Bold;
    return true;
  }
  const size_t eq = inner.find('=');
  if (eq == std::string_view::npos) return false;
  const std::string_view name = inner.substr(0, eq);
  const std::string_view value = Unquote(inner.substr(eq + 1));
  if (EqualsNoCase(name, "color")) {
    tok.kind = TagKind::Color;
    return ParseColorValue(value, tok.color);
  }
  if (EqualsNoCase(name, "size")) {
    tok.kind = TagKind::Size;
    float n = 0.0f;
    // The whole value must be consumed, so "24" passes and "24px" fails. The negated comparison
    // below also rejects NaN, which from_chars can read.
    const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    // A size of 0, a negative one or a huge one is not a size a label can show: keep the tag as text.
    if (ec != std::errc() || ptr != value.data() + value.size() || !(n > 0.0f) || n > 1000.0f) return false;
    tok.size = n;
    return true;
  }
  return false;
}

// "a<b>x</b>" gives text [0,1), tag [1,4), text [4,5) and tag [5,9). The ranges cover the source
// in order without gaps.
std::vector<Token> Tokenise(std::string_view s) {
  std::vector<Token> out;
  size_t textStart = 0;
  size_t i = 0;
  const auto flushText = [&](size_t upTo) {
    if (upTo > textStart) out.push_back(Token{textStart, upTo});
  };
  while (i < s.size()) {
    if (s[i] != '<') {
      ++i;
      continue;
    }
    const size_t close = s.find('>', i + 1);
    const size_t nextOpen = s.find('<', i + 1);
    // In "1 < 2 <b>" another '<' comes before the first '>', so the first '<' stays text and the
    // scan can still find the tag.
    if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
      ++i;  // a lone '<' is just a character
      continue;
    }
    Token tag{i, close + 1};
    tag.isTag = true;
    if (ParseTag(s.substr(i + 1, close - i - 1), tag)) {
      flushText(i);
      out.push_back(tag);
      textStart = close + 1;
    }
    // Also reached for an unknown tag; textStart has not moved then, so its characters join the
    // surrounding text.
    i = close + 1;
  }
  flushText(s.size());
  return out;
}

}  // namespace

// Leaves `out` untouched on failure. "#FF8000" gives 1, 128 / 255 (about 0.502) and 0, with alpha
// staying at 1 because six digits carry none.
bool ParseColorValue(std::string_view value, glm::vec4& out) {
  if (!value.empty() && value.front() == '#') {
    const std::string_view hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    float c[4] = {1, 1, 1, 1};
    for (size_t k = 0; k < hex.size() / 2; ++k) {
      const int hi = HexDigit(hex[2 * k]), lo = HexDigit(hex[2 * k + 1]);
      if (hi < 0 || lo < 0) return false;
      c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  for (const auto& named : kNamedColors) {
    if (EqualsNoCase(named.name, value)) {
      out = named.rgba;
      return true;
    }
  }
  return false;
}

RichText RichText::Parse(std::string_view source, bool markup) {
  RichText result;
  if (!markup) {
    if (!source.empty()) {
      RichTextRun run;
      run.text = std::string(source);
      result.runs.push_back(std::move(run));
    }
    return result;
  }
  std::vector<Token> tokens = Tokenise(source);

  // Pair each closing tag with the innermost open one of its kind. Tags left open inside that pair, closing
  // tags with nothing to close and tags never closed are shown as text.
  std::vector<size_t> open;
  for (size_t t = 0; t < tokens.size(); ++t) {
    Token& tok = tokens[t];
    if (!tok.isTag) continue;
    if (!tok.closing) {
      open.push_back(t);
      continue;
    }
    // Searches from the innermost open tag outwards; the post-decrement in the condition lets the
    // unsigned index stop cleanly at 0.
    for (size_t k = open.size(); k-- > 0;) {
      if (tokens[open[k]].kind != tok.kind) continue;
      tok.matched = tokens[open[k]].matched = true;
      // Drops the partner and everything opened inside it. In "<b><color=red>x</b></color>" the
      // colour tag is dropped, so the result is a bold "<color=red>x" followed by a plain
      // "</color>".
      open.resize(k);
      break;
    }
  }

  // Points into `tokens`, which must not grow or shrink from here on.
  std::vector<const Token*> styles;  // the open, matched tags around the current text
  const auto append = [&](std::string_view text) {
    RichTextRun run;
    // Runs from outermost to innermost, so the inner colour or size replaces the outer one; sizes
    // do not multiply.
    for (const Token* st : styles) {
      switch (st->kind) {
        case TagKind::Bold: run.bold = true; break;
        case TagKind::Color: run.color = st->color; break;
        case TagKind::Size: run.size = st->size; break;
      }
    }
    // Joins neighbours of equal style, so a tag shown as text does not split the run around it.
    if (!result.runs.empty() && result.runs.back().SameStyle(run)) {
      result.runs.back().text.append(text);
      return;
    }
    run.text = std::string(text);
    result.runs.push_back(std::move(run));
  };

  for (const Token& tok : tokens) {
    const std::string_view text = source.substr(tok.begin, tok.end - tok.begin);
    if (!tok.isTag || !tok.matched) {
      append(text);
    } else if (!tok.closing) {
      styles.push_back(&tok);
    } else {
      // Matched tags nest properly, so the innermost open style is the one this closes.
      styles.pop_back();
    }
  }
  return result;
}

std::string RichText::PlainText() const {
  std::string out;
  for (const auto& run : runs) out += run.text;
  return out;
}

}  // namespace sky
