/*
 * Lays out UTF-8 text as textured quads, decoding one code point at a time and moving a pen by
 * kerning and advance, both scaled from the font's em size to pixels.
 */
#include "platform/render/SpriteBatch.h"

#include "platform/render/Font.h"

namespace sky::render {

char32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  // Needs i < s.size(). The lead byte is consumed before any check, so a caller's loop ends even
  // on malformed text.
  unsigned char c = byte(i++);
  if (c < 0x80) return c;
  int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra < 0) return 0xFFFD;
  // Keeps the lead byte's payload bits: E2 82 AC starts as 2, then becomes 0x82 and 0x20AC.
  char32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so decoding resumes with it.
    if (i >= s.size() || (byte(i) >> 6) != 2) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

float SpriteBatch::AddText(const Font& font, std::string_view utf8, glm::vec2 origin, float pixelSize,
                           glm::vec4 colour, glm::vec4 clip) {
  const float scale = pixelSize / font.EmSize();
  glm::vec2 pen = origin;
  char32_t previous = 0;
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = NextCodePoint(utf8, i);
    if (previous) pen.x += font.Kerning(previous, c) * scale;
    const GlyphMetrics& g = font.Glyph(c);
    // Glyphs without area add no quad but still advance the pen.
    if (g.size.x > 0 && g.size.y > 0) {
      Sprite s;
      s.min = pen + g.offset * scale;
      s.max = s.min + g.size * scale;
      s.uvMin = g.uvMin;
      s.uvMax = g.uvMax;
      s.colour = colour;
      s.texture = &font.Atlas();
      s.distanceField = true;
      s.clip = clip;
      sprites_.push_back(s);
    }
    pen.x += g.advance * scale;
    previous = c;
  }
  return pen.x;
}

}  // namespace sky::render
