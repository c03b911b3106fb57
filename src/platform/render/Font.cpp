#include "platform/render/Font.h"

#include "platform/render/SpriteBatch.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <vector>

namespace sky::render {

std::unique_ptr<Font> Font::Load(const std::filesystem::path& file, int emPixels, std::string* error) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library)) {
    if (error) *error = "FreeType cannot start";
    return nullptr;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(library, file.string().c_str(), 0, &face)) {
    FT_Done_FreeType(library);
    if (error) *error = "cannot read font " + file.string();
    return nullptr;
  }
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(emPixels));
  std::unique_ptr<Font> font(new Font());
  font->em_ = float(emPixels);
  font->ascender_ = float(face->size->metrics.ascender) / 64.0f;
  font->descender_ = float(face->size->metrics.descender) / 64.0f;
  font->lineHeight_ = float(face->size->metrics.height) / 64.0f;

  struct Bitmap {
    char32_t c;
    int w, h, left, top;
    float advance;
    std::vector<unsigned char> pixels;
  };
  std::vector<Bitmap> bitmaps;
  for (char32_t c = 0x20; c <= 0xFF; ++c) {
    if (c >= 0x7F && c < 0xA0) continue;  // control characters
    FT_UInt index = FT_Get_Char_Index(face, c);
    if (!index || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT)) continue;
    Bitmap b{c, 0, 0, 0, 0, float(face->glyph->advance.x) / 64.0f, {}};
    if (face->glyph->outline.n_points > 0 && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF) == 0) {
      const FT_Bitmap& bm = face->glyph->bitmap;
      b.w = int(bm.width), b.h = int(bm.rows), b.left = face->glyph->bitmap_left, b.top = face->glyph->bitmap_top;
      for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x) b.pixels.push_back(bm.buffer[y * bm.pitch + x]);
    }
    bitmaps.push_back(std::move(b));
  }
  // Shelf packing into the smallest square atlas that holds every glyph.
  std::map<char32_t, GlyphMetrics> placed;
  Image atlas;
  for (int side = 256; side <= 4096 && placed.size() < bitmaps.size(); side *= 2) {
    placed.clear();
    atlas = Image(side, side);
    int penX = 1, penY = 1, shelf = 0;
    for (Bitmap& b : bitmaps) {
      GlyphMetrics g;
      g.advance = b.advance;
      if (b.w > 0 && b.h > 0) {
        if (penX + b.w + 1 > side) penX = 1, penY += shelf + 1, shelf = 0;
        if (penY + b.h + 1 > side) break;  // too small: try the next size
        for (int y = 0; y < b.h; ++y)
          for (int x = 0; x < b.w; ++x) {
            std::uint8_t* p = atlas.Pixel(penX + x, penY + y);
            p[0] = p[1] = p[2] = 255;
            p[3] = b.pixels[size_t(y) * b.w + x];
          }
        g.offset = glm::vec2(float(b.left), float(-b.top));
        g.size = glm::vec2(float(b.w), float(b.h));
        g.uvMin = glm::vec2(float(penX) / float(side), float(penY) / float(side));
        g.uvMax = glm::vec2(float(penX + b.w) / float(side), float(penY + b.h) / float(side));
        penX += b.w + 1;
        shelf = std::max(shelf, b.h);
      }
      placed[b.c] = g;
    }
  }
  font->glyphs_ = std::move(placed);
  if (FT_HAS_KERNING(face)) {
    for (const Bitmap& a : bitmaps)
      for (const Bitmap& b : bitmaps) {
        FT_Vector k;
        if (FT_Get_Kerning(face, FT_Get_Char_Index(face, a.c), FT_Get_Char_Index(face, b.c), FT_KERNING_DEFAULT, &k) ==
                0 &&
            k.x != 0)
          font->kerning_[{a.c, b.c}] = float(k.x) / 64.0f;
      }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  font->atlas_ = std::make_unique<Texture>(std::move(atlas));
  return font;
}

const GlyphMetrics& Font::Glyph(char32_t c) const {
  auto it = glyphs_.find(c);
  if (it != glyphs_.end()) return it->second;
  static const GlyphMetrics none;
  it = glyphs_.find(U'?');
  return it != glyphs_.end() ? it->second : none;
}

float Font::Kerning(char32_t left, char32_t right) const {
  auto it = kerning_.find({left, right});
  return it == kerning_.end() ? 0.0f : it->second;
}

float Font::MeasureWidth(std::string_view utf8, float pixelSize) const {
  float x = 0;
  char32_t previous = 0;
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = NextCodePoint(utf8, i);
    if (previous) x += Kerning(previous, c);
    x += Glyph(c).advance;
    previous = c;
  }
  return x * pixelSize / em_;
}

}  // namespace sky::render
