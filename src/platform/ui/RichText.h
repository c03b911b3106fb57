// Rich-text markup of the game's labels: a fixed grammar of <b>, <color=...> (names and #RRGGBB[AA]) and
// <size=N>, with line breaks as newlines. Text widgets parse their string when it changes, before layout.
// Anything else, and any tag that is not closed in order, is shown as the literal characters typed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace sky {

// One stretch of text with one style.
struct RichTextRun {
  std::string text;                // UTF-8, may hold '\n'
  bool bold = false;
  std::optional<glm::vec4> color;  // empty: the widget's own colour
  std::optional<float> size;       // empty: the widget's font size; else pixels at the design size

  bool SameStyle(const RichTextRun& o) const { return bold == o.bold && color == o.color && size == o.size; }
};

struct RichText {
  std::vector<RichTextRun> runs;

  // With `markup` false the whole string is one plain run (labels that must show '<' as typed).
  static RichText Parse(std::string_view source, bool markup = true);

  // The text without any markup, as shown.
  std::string PlainText() const;
};

// Reads a colour given by name (red, green, blue, black, white, yellow, cyan, magenta, orange, purple, grey,
// gray, lime, brown, clear) or as #RRGGBB / #RRGGBBAA; false for anything else.
bool ParseColorValue(std::string_view value, glm::vec4& out);

}  // namespace sky
