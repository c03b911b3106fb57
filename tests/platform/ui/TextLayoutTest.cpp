#include "platform/ui/TextLayout.h"

#include <gtest/gtest.h>

#include "platform/base/Utf8.h"

namespace sky {
namespace {

// Every glyph is half an em wide (bold: 0.6) with a box from the baseline to 0.7 em; lines are 1 em apart.
class FixedGlyphs : public GlyphSource {
 public:
  GlyphMetrics Glyph(char32_t, bool bold) const override {
    const float w = bold ? 0.6f : 0.5f;
    return {w, {0.0f, 0.7f}, {w, 0.7f}};
  }
  FontMetrics Font(bool) const override { return {0.8f, -0.2f, 1.0f}; }
};

const FixedGlyphs kGlyphs;

TEST(TextLayout, AlignsLinesInsideTheRect) {
  // "abcd" at size 10 is 20 wide and one 10-high line, in a 100x50 rect at the origin.
  struct Row {
    HorizontalAlign h;
    VerticalAlign v;
    glm::vec2 firstGlyphMin;
  };
  const Row rows[] = {
      {HorizontalAlign::Left, VerticalAlign::Top, {0, 42}},       // baseline at 50 - 8, box 7 high
      {HorizontalAlign::Center, VerticalAlign::Top, {40, 42}},
      {HorizontalAlign::Right, VerticalAlign::Top, {80, 42}},
      {HorizontalAlign::Left, VerticalAlign::Middle, {0, 22}},    // line from 30 down to 20
      {HorizontalAlign::Right, VerticalAlign::Bottom, {80, 2}},   // line from 10 down to 0
  };
  for (const Row& row : rows) {
    TextStyle style;
    style.fontSize = 10;
    style.horizontal = row.h;
    style.vertical = row.v;
    const auto r = LayoutText(RichText::Parse("abcd"), style, Rect{{0, 0}, {100, 50}}, kGlyphs);
    ASSERT_EQ(r.glyphs.size(), 4u);
    EXPECT_NEAR(r.glyphs[0].quadMin.x, row.firstGlyphMin.x, 1e-4f);
    EXPECT_NEAR(r.glyphs[0].quadMin.y, row.firstGlyphMin.y, 1e-4f);
    EXPECT_EQ(r.extent, glm::vec2(20, 10));
  }
}

TEST(TextLayout, WrapsAtSpacesBreaksLongWordsAndKeepsNewlines) {
  TextStyle style;
  style.fontSize = 10;  // 5 per glyph: 6 glyphs fit in 30
  struct Row {
    const char* text;
    int lines;
    float widest;
  };
  const Row rows[] = {
      {"abc def ghi", 3, 15},      // "abc def" is 35: each word takes a line
      {"ab cd", 1, 25},            // fits on one line
      {"abcdefghijklm", 3, 30},    // one long word, broken where it overflows: 6 + 6 + 1
      {"ab\n\ncd", 3, 10},         // an empty line keeps its height
      {"ab   ", 1, 10},            // trailing spaces count for nothing
  };
  for (const Row& row : rows) {
    const auto r = LayoutText(RichText::Parse(row.text), style, Rect{{0, 0}, {30, 100}}, kGlyphs);
    EXPECT_EQ(r.lineCount, row.lines) << row.text;
    EXPECT_FLOAT_EQ(r.extent.x, row.widest) << row.text;
    EXPECT_FLOAT_EQ(r.extent.y, 10.0f * static_cast<float>(row.lines)) << row.text;
  }
  style.wrap = false;
  const auto r = LayoutText(RichText::Parse("abc def ghi"), style, Rect{{0, 0}, {30, 100}}, kGlyphs);
  EXPECT_EQ(r.lineCount, 1);
  EXPECT_FALSE(r.fits);
}

TEST(TextLayout, MarkupSetsColourBoldAndSize) {
  TextStyle style;
  style.fontSize = 10;
  style.color = {0, 0, 0, 1};
  const auto r = LayoutText(RichText::Parse("a<color=red><b>b</b></color><size=20>c</size>"), style, Rect{{0, 0}, {200, 50}}, kGlyphs);
  ASSERT_EQ(r.glyphs.size(), 3u);
  EXPECT_EQ(r.glyphs[0].color, glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(r.glyphs[1].color, glm::vec4(1, 0, 0, 1));
  EXPECT_TRUE(r.glyphs[1].bold);
  EXPECT_FLOAT_EQ(r.glyphs[2].quadMin.x, 5.0f + 6.0f);  // after a 5-wide regular and a 6-wide bold glyph
  EXPECT_FLOAT_EQ(r.glyphs[2].size, 20.0f);
  // the line is as tall as its biggest glyph, all on one baseline
  EXPECT_FLOAT_EQ(r.extent.y, 20.0f);
  EXPECT_FLOAT_EQ(r.glyphs[0].quadMin.y, r.glyphs[2].quadMin.y);
}

TEST(TextLayout, AutoSizePicksTheLargestSizeThatFits) {
  TextStyle style;
  style.autoSize = true;
  style.minSize = 4;
  style.maxSize = 60;
  style.wrap = false;
  // 10 glyphs in 100 wide: 0.5 em each fits at 20; 30 high also allows up to 30
  auto r = LayoutText(RichText::Parse("0123456789"), style, Rect{{0, 0}, {100, 30}}, kGlyphs);
  EXPECT_FLOAT_EQ(r.fontSize, 20.0f);
  EXPECT_TRUE(r.fits);
  // sizes from the markup scale with the chosen size
  style.fontSize = 10;
  r = LayoutText(RichText::Parse("<size=20>01234</size>"), style, Rect{{0, 0}, {100, 100}}, kGlyphs);
  EXPECT_FLOAT_EQ(r.fontSize, 20.0f);  // 5 glyphs at twice the base: 0.5 * 2 * 20 * 5 = 100
  // nothing fits: the minimum is used and reported
  r = LayoutText(RichText::Parse("0123456789"), style, Rect{{0, 0}, {10, 30}}, kGlyphs);
  EXPECT_FLOAT_EQ(r.fontSize, 4.0f);
  EXPECT_FALSE(r.fits);
}

TEST(TextLayout, KerningMovesPairsAndCountsForWidth) {
  // "AV" sits 0.1 em closer; pairs across a style change are left alone
  struct Kerned : FixedGlyphs {
    float Kerning(char32_t l, char32_t r, bool) const override { return l == U'A' && r == U'V' ? -0.1f : 0.0f; }
  } kerned;
  TextStyle style;
  style.fontSize = 10;
  auto r = LayoutText(RichText::Parse("AVA"), style, Rect{{0, 0}, {100, 50}}, kerned);
  ASSERT_EQ(r.glyphs.size(), 3u);
  EXPECT_FLOAT_EQ(r.glyphs[1].quadMin.x, 4.0f);
  EXPECT_FLOAT_EQ(r.extent.x, 14.0f);
  r = LayoutText(RichText::Parse("A<b>V</b>"), style, Rect{{0, 0}, {100, 50}}, kerned);
  EXPECT_FLOAT_EQ(r.glyphs[1].quadMin.x, 5.0f);
}

TEST(TextLayout, BadUtf8BecomesReplacementCharacters) {
  const std::string text = "a\xC3(\xFF\xE2\x82";
  const auto r = LayoutText(RichText::Parse(text), TextStyle{}, Rect{{0, 0}, {500, 50}}, kGlyphs);
  std::u32string cps;
  for (const auto& g : r.glyphs) cps += g.codePoint;
  EXPECT_EQ(cps, std::u32string({U'a', kReplacementChar, U'(', kReplacementChar, kReplacementChar}));
  std::string round;
  AppendUtf8(round, U'\u00e9');
  size_t pos = 0;
  EXPECT_EQ(DecodeUtf8(round, pos), U'\u00e9');
  EXPECT_EQ(pos, 2u);
}

}  // namespace
}  // namespace sky
