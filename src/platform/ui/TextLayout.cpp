/*
 * Places rich text in three passes: Flatten turns the runs into one list of sized characters,
 * BreakLines cuts that list into index ranges, and Place turns the ranges into glyph boxes.
 * LayoutText runs the passes once for a fixed size, or once per candidate size when auto-sizing.
 * Glyph metrics are multiplied by the character size throughout, and y points up, so lines descend
 * from the rect's top.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Utf8.h"

namespace sky {
namespace {

// `run` points into the RichText being laid out, which must outlive the list. Spaces and newlines
// get entries too, so that Line can index by position.
struct Char {
  char32_t cp;
  const RichTextRun* run;
  float size;
  float advance;
};

// `height` includes the line spacing; `ascent` does not.
struct Line {
  size_t begin = 0, end = 0;  // [begin, end) into the char list, trailing spaces excluded from width
  float width = 0.0f;
  float ascent = 0.0f;
  float height = 0.0f;
};

bool IsSpace(char32_t cp) { return cp == U' ' || cp == U'\t'; }

// `scale` applies to markup sizes as well as the base: with base 32 and scale 0.5, plain text
// becomes 16 and a run marked 64 becomes 32.
std::vector<Char> Flatten(const RichText& text, float baseSize, float scale, const GlyphSource& glyphs) {
  std::vector<Char> out;
  for (const auto& run : text.runs) {
    const float size = (run.size ? *run.size : baseSize) * scale;
    // DecodeUtf8 advances `pos`, so the loop has no step of its own.
    for (size_t pos = 0; pos < run.text.size();) {
      const char32_t cp = DecodeUtf8(run.text, pos);
      const float adv = cp == U'\n' ? 0.0f : glyphs.Glyph(cp, run.bold).advance * size;
      // Kerning pulls a pair together by changing the first one's advance, so wrapping and alignment see it.
      if (!out.empty() && out.back().run->bold == run.bold && out.back().size == size && out.back().cp != U'\n' && cp != U'\n')
        out.back().advance += glyphs.Kerning(out.back().cp, cp, run.bold) * size;
      out.push_back(Char{cp, &run, size, adv});
    }
  }
  return out;
}

struct Breaking {
  std::vector<Line> lines;
  float widest = 0.0f;
  float height = 0.0f;
};

Breaking BreakLines(const std::vector<Char>& chars, const TextStyle& style, float baseSize, float maxWidth,
                    const GlyphSource& glyphs) {
  Breaking out;
  const FontMetrics regular = glyphs.Font(false);
  const auto finish = [&](size_t begin, size_t end) {
    Line line{begin, end};
    // Trailing spaces do not count for alignment or wrapping.
    size_t visibleEnd = end;
    while (visibleEnd > begin && IsSpace(chars[visibleEnd - 1].cp)) --visibleEnd;
    float ascent = 0.0f, height = 0.0f;
    // Trailing spaces add no width but still count towards the line's ascent and height.
    for (size_t i = begin; i < end; ++i) {
      if (i < visibleEnd) line.width += chars[i].advance;
      const FontMetrics fm = glyphs.Font(chars[i].run->bold);
      ascent = std::max(ascent, fm.ascender * chars[i].size);
      height = std::max(height, fm.lineHeight * chars[i].size);
    }
    if (begin == end || height == 0.0f) {  // an empty line keeps the base size's height
      ascent = regular.ascender * baseSize;
      height = regular.lineHeight * baseSize;
    }
    line.ascent = ascent;
    // Spacing stretches the distance to the next line, not the ascent, so a top-aligned first line
    // stays put.
    line.height = height * style.lineSpacing;
    out.widest = std::max(out.widest, line.width);
    out.height += line.height;
    out.lines.push_back(line);
  };

  size_t lineBegin = 0;
  float penX = 0.0f;
  size_t lastBreak = SIZE_MAX;  // index of the last space in this line
  for (size_t i = 0; i < chars.size(); ++i) {
    const Char& c = chars[i];
    if (c.cp == U'\n') {
      finish(lineBegin, i);
      lineBegin = i + 1;
      penX = 0.0f;
      lastBreak = SIZE_MAX;
      continue;
    }
    // Spaces may hang past the edge, and a line takes at least one character even if that alone is
    // too wide. With advances of 20 and a width of 100, "aa bbb" overflows at the last b (120):
    // the first line becomes "aa", 40 wide.
    if (style.wrap && !IsSpace(c.cp) && penX + c.advance > maxWidth + 1e-3f && i > lineBegin) {
      if (lastBreak != SIZE_MAX) {
        // Break after the last space; the word that overflowed starts the next line.
        finish(lineBegin, lastBreak + 1);
        lineBegin = lastBreak + 1;
      } else {
        // One word wider than the rect: break it where it overflows.
        finish(lineBegin, i);
        lineBegin = i;
      }
      lastBreak = SIZE_MAX;
      penX = 0.0f;
      // Characters already passed move to the new line, so their width is counted again; in that
      // example two b's give 40.
      for (size_t k = lineBegin; k < i; ++k) penX += chars[k].advance;
    }
    if (IsSpace(c.cp)) lastBreak = i;
    penX += c.advance;
  }
  // Runs even with nothing left, so empty text has one line and a final newline adds an empty one.
  finish(lineBegin, chars.size());
  return out;
}

TextLayoutResult Place(const std::vector<Char>& chars, const Breaking& broken, const TextStyle& style, const Rect& rect,
                       const GlyphSource& glyphs, float usedSize) {
  TextLayoutResult result;
  result.fontSize = usedSize;
  result.lineCount = static_cast<int>(broken.lines.size());
  result.extent = {broken.widest, broken.height};
  result.fits = broken.height <= rect.size.y + 1e-3f && broken.widest <= rect.size.x + 1e-3f;

  // A 40 high block in a 100 high rect starts 30 lower for Middle and 60 lower for Bottom. Text
  // taller than the rect makes these shifts negative and sticks out above.
  float top = rect.Max().y;
  if (style.vertical == VerticalAlign::Middle) top -= (rect.size.y - broken.height) * 0.5f;
  else if (style.vertical == VerticalAlign::Bottom) top -= rect.size.y - broken.height;

  const float hAlign = style.horizontal == HorizontalAlign::Left ? 0.0f : style.horizontal == HorizontalAlign::Center ? 0.5f : 1.0f;
  result.glyphs.reserve(chars.size());
  for (const Line& line : broken.lines) {
    const float baseline = top - line.ascent;
    // hAlign is the share of free width put on the left: a 200 wide line centred in 300 starts 50
    // in.
    float penX = rect.min.x + (rect.size.x - line.width) * hAlign;
    for (size_t i = line.begin; i < line.end; ++i) {
      const Char& c = chars[i];
      if (!IsSpace(c.cp) && c.cp != U'\n') {
        const GlyphMetrics gm = glyphs.Glyph(c.cp, c.run->bold);
        LaidOutGlyph g;
        g.codePoint = c.cp;
        g.bold = c.run->bold;
        g.color = c.run->color ? *c.run->color : style.color;
        g.size = c.size;
        // The vertical bearing is the glyph's top above the baseline, so subtracting its height
        // gives the lower edge: (0.7 - 0.9) * 10 puts it 2 below.
        g.quadMin = {penX + gm.bearing.x * c.size, baseline + (gm.bearing.y - gm.size.y) * c.size};
        g.quadSize = gm.size * c.size;
        // A glyph without a box is skipped, but the pen still moves past it.
        if (g.quadSize.x > 0.0f && g.quadSize.y > 0.0f) result.glyphs.push_back(g);
      }
      penX += c.advance;
    }
    top -= line.height;
  }
  return result;
}

}  // namespace

TextLayoutResult LayoutText(const RichText& text, const TextStyle& style, const Rect& rect, const GlyphSource& glyphs) {
  const float maxWidth = std::max(rect.size.x, 0.0f);
  if (!style.autoSize) {
    const std::vector<Char> chars = Flatten(text, style.fontSize, 1.0f, glyphs);
    return Place(chars, BreakLines(chars, style, style.fontSize, maxWidth, glyphs), style, rect, glyphs, style.fontSize);
  }
  // Largest whole size that fits, by bisection; sizes set in the markup scale with it. When even the minimum
  // does not fit, the minimum is used and the result says it does not fit.
  const float base = style.fontSize > 0.0f ? style.fontSize : 1.0f;
  // Rounding inwards keeps whole sizes inside the range: 10.5 to 20.7 searches 11 to 20. If no
  // whole size lies between, `hi` is raised to `lo`.
  int lo = static_cast<int>(std::ceil(std::max(1.0f, style.minSize)));
  int hi = std::max(lo, static_cast<int>(std::floor(style.maxSize)));
  const auto attempt = [&](int size) {
    const float scale = static_cast<float>(size) / base;
    std::vector<Char> chars = Flatten(text, base, scale, glyphs);
    Breaking broken = BreakLines(chars, style, static_cast<float>(size), maxWidth, glyphs);
    TextLayoutResult r = Place(chars, broken, style, rect, glyphs, static_cast<float>(size));
    return r;
  };
  TextLayoutResult best = attempt(lo);
  if (!best.fits) return best;
  // `best` holds the layout for `lo`, which fits; sizes above `hi` are ruled out, on the premise
  // that whatever is larger than a failing size fails too.
  while (lo < hi) {
    // Rounds up so that the range shrinks: for 10 and 11 it tries 11, where rounding down would
    // retry 10 forever.
    const int mid = lo + (hi - lo + 1) / 2;
    TextLayoutResult r = attempt(mid);
    if (r.fits) {
      lo = mid;
      best = std::move(r);
    } else {
      hi = mid - 1;
    }
  }
  return best;
}

}  // namespace sky
