// Text layout: places the glyphs of parsed rich text in a widget rect with alignment, word wrapping, line
// spacing and auto-size to fit. Text widgets run it when their string, style or rect changes (not every frame).
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/ui/GlyphSource.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/RichText.h"

namespace sky {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
  float fontSize = 32.0f;               // pixels at the design resolution
  glm::vec4 color{0, 0, 0, 1};          // used where the markup sets none
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  bool wrap = true;                     // break lines at spaces to stay inside the rect's width
  float lineSpacing = 1.0f;             // multiple of the font's line height
  bool autoSize = false;                // pick the largest whole size in [minSize, maxSize] that fits
  float minSize = 10.0f;
  float maxSize = 72.0f;
};

struct LaidOutGlyph {
  char32_t codePoint = 0;
  bool bold = false;
  glm::vec4 color{1.0f};
  float size = 0.0f;          // pixels
  glm::vec2 quadMin{0.0f};    // glyph box in the rect's coordinates (y up)
  glm::vec2 quadSize{0.0f};
};

struct TextLayoutResult {
  std::vector<LaidOutGlyph> glyphs;  // visible glyphs only (no spaces or line breaks)
  float fontSize = 0.0f;             // the size used (the chosen one when auto-sizing)
  glm::vec2 extent{0.0f};            // width of the widest line, height of all lines
  int lineCount = 0;
  bool fits = true;                  // the text stays inside the rect
};

TextLayoutResult LayoutText(const RichText& text, const TextStyle& style, const Rect& rect, const GlyphSource& glyphs);

}  // namespace sky
