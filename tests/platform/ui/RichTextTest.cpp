/*
 * Checks the rich text parser by flattening its runs into short strings that can be compared with
 * a table. The table pairs well-formed markup with near misses, where a tag that finds no partner
 * stays in the text as typed. Another test turns markup off and expects the tags back unchanged.
 * The last one parses random joins of tag fragments and checks two rules that hold whatever the
 * input: the text never gets longer, and neighbouring runs differ in style.
 */
#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

#include <random>

namespace sky {
namespace {

// A compact picture of the parse: runs as [text|b|#rrggbbaa|size], unstyled parts as plain [text].
std::string Describe(const RichText& rt) {
  std::string out;
  for (const auto& run : rt.runs) {
    out += "[" + run.text;
    if (run.bold) out += "|b";
    if (run.color) {
      char hex[16];
      const auto c = *run.color;
      // Adding a half before the cut to int rounds to the nearest value. An alpha of 0x80 is
      // stored as about 128/255, and a product of 127.99999 would otherwise print as 7f.
      std::snprintf(hex, sizeof hex, "|#%02x%02x%02x%02x", int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f),
                    int(c.a * 255 + 0.5f));
      out += hex;
    }
    if (run.size) out += "|" + std::to_string(int(*run.size));
    out += "]";
  }
  return out;
}

TEST(RichText, ParsesTheGrammarAndShowsEverythingElseAsTyped) {
  struct Row {
    const char* source;
    const char* expected;
  };
  const Row rows[] = {
      {"plain", "[plain]"},
      {"", ""},
      {"<b>Bold</b> text", "[Bold|b][ text]"},
      {"<color=red>+1500</color>", "[+1500|#ff0000ff]"},
      {"<color=#00FF0080>half</color>", "[half|#00ff0080]"},
      {"<color=#0000ff>blue</color>", "[blue|#0000ffff]"},
      {"<color=\"yellow\">quoted</color>", "[quoted|#ffff00ff]"},
      {"<size=48>Big</size>", "[Big|48]"},
      {"<B>upper</B>", "[upper|b]"},
      {"<b><color=red>both</color> bold</b>", "[both|b|#ff0000ff][ bold|b]"},
      {"<size=20>a<size=40>b</size>c</size>", "[a|20][b|40][c|20]"},
      {"line one\nline two", "[line one\nline two]"},
      // malformed: shown as plain text, never dropped
      {"<b>never closed", "[<b>never closed]"},
      {"closed </b> only", "[closed </b> only]"},
      {"<b><color=red>x</b></color>", "[<color=red>x|b][</color>]"},     // the colour was left open inside the bold
      {"<color=red>a <b>b</color>", "[a <b>b|#ff0000ff]"},
      {"<color=nope>x</color>", "[<color=nope>x</color>]"},
      {"<color=#12345>x</color>", "[<color=#12345>x</color>]"},
      {"<size=0>x</size>", "[<size=0>x</size>]"},
      {"<size=-3>x</size>", "[<size=-3>x</size>]"},
      {"<size=12px>x</size>", "[<size=12px>x</size>]"},
      {"<i>italic is not ours</i>", "[<i>italic is not ours</i>]"},
      {"a < b > c", "[a < b > c]"},
      {"<<b>x</b>", "[<][x|b]"},
      {"<>", "[<>]"},
      {"trailing <", "[trailing <]"},
      {"<b", "[<b]"},
  };
  for (const Row& row : rows) EXPECT_EQ(Describe(RichText::Parse(row.source)), row.expected) << row.source;
}

TEST(RichText, MarkupOffKeepsTagsAsText) {
  EXPECT_EQ(Describe(RichText::Parse("<b>x</b>", false)), "[<b>x</b>]");
}

TEST(RichText, ArbitraryInputNeverFailsAndNeverGrows) {
  // Fragments that make near-miss markup in any order; the parser must stay total.
  const char* pieces[] = {"<", ">", "/", "b", "<b>", "</b>", "<color=", "red", "#ff00ff", "</color>", "<size=",
                          "12", "</size>", "=", "\"", "\n", " ", "\xC3", "\xA9", "\xFF"};
  // The seed is fixed and the C++ standard lays down this generator's output, so a failing string
  // comes up again on every run and platform.
  std::mt19937 gen(7);
  for (int n = 0; n < 2000; ++n) {
    std::string s;
    const int len = static_cast<int>(gen() % 24);
    for (int k = 0; k < len; ++k) s += pieces[gen() % std::size(pieces)];
    const RichText rt = RichText::Parse(s);
    EXPECT_LE(rt.PlainText().size(), s.size()) << s;
    // Two neighbours of equal style should have been joined into one run. Starting at 1 also lets
    // inputs with no runs or a single one pass.
    for (size_t i = 1; i < rt.runs.size(); ++i) EXPECT_FALSE(rt.runs[i].SameStyle(rt.runs[i - 1])) << s;
  }
}

}  // namespace
}  // namespace sky
