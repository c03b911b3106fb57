// The glyph metrics text layout needs, behind a small interface: the renderer's FreeType atlas provides them in
// the game, a fixed table in tests. Values are for a font size of 1 (em units) and scale linearly.
#pragma once

#include <glm/vec2.hpp>

namespace sky {

struct GlyphMetrics {
  float advance = 0.0f;       // pen advance
  glm::vec2 bearing{0.0f};    // from the pen on the baseline to the glyph box's upper-left corner (y up)
  glm::vec2 size{0.0f};       // glyph box
};

struct FontMetrics {
  float ascender = 0.8f;      // above the baseline
  float descender = -0.2f;    // below the baseline (negative)
  float lineHeight = 1.2f;    // baseline to baseline
};

class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  virtual GlyphMetrics Glyph(char32_t codePoint, bool bold) const = 0;
  virtual FontMetrics Font(bool bold) const = 0;
  // Extra advance between two neighbours of one face (negative: closer), em units.
  virtual float Kerning(char32_t /*left*/, char32_t /*right*/, bool /*bold*/) const { return 0.0f; }
};

}  // namespace sky
