/*
 * Turns a font file into a signed-distance glyph atlas with metrics, and saves or restores that
 * result as bytes. Load reads the file and hands it to Build, which rasterises the glyphs with
 * FreeType, packs them into one square image and gathers the kerning pairs. Serialise and
 * Deserialise store and rebuild the same state without FreeType, guarded by a key that AtlasKey
 * derives from the font bytes and size. Lengths are kept in pixels at the em size the atlas was
 * built for, so text measuring scales them to the size asked for.
 */
#include "platform/render/Font.h"

#include "platform/render/SpriteBatch.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace sky::render {

// An unreadable or empty file skips Build. When Build fails, its reason is kept and appended after
// the file name.
std::unique_ptr<Font> Font::Load(const std::filesystem::path& file, int emPixels, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) bytes.clear();
  auto font = bytes.empty() ? nullptr : Build(bytes, emPixels, error);
  if (!font && error) *error = "cannot read font " + file.string() + (error->empty() ? "" : ": " + *error);
  return font;
}

// FreeType reads the face straight from fontFile without copying it, so those bytes must stay
// alive until FT_Done_Face below. Each early return releases what was opened before it.
std::unique_ptr<Font> Font::Build(std::span<const std::uint8_t> fontFile, int emPixels, std::string* error) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library)) {
    if (error) *error = "FreeType cannot start";
    return nullptr;
  }
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, fontFile.data(), FT_Long(fontFile.size()), 0, &face)) {
    FT_Done_FreeType(library);
    if (error) *error = "not a font FreeType can read";
    return nullptr;
  }
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(emPixels));
  std::unique_ptr<Font> font(new Font());
  font->em_ = float(emPixels);
  // FreeType gives these metrics in 26.6 fixed point, 64 units to a pixel: 1216 becomes 19.0. The
  // descender is normally negative.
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
    // Index 0 means the font lacks the character. It gets no entry, so Glyph later falls back to
    // the question mark.
    if (!index || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT)) continue;
    // The advance is taken before rendering, so a space, which has no outline, still moves the pen
    // although its bitmap stays 0 x 0.
    Bitmap b{c, 0, 0, 0, 0, float(face->glyph->advance.x) / 64.0f, {}};
    if (face->glyph->outline.n_points > 0 && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF) == 0) {
      const FT_Bitmap& bm = face->glyph->bitmap;
      b.w = int(bm.width), b.h = int(bm.rows), b.left = face->glyph->bitmap_left, b.top = face->glyph->bitmap_top;
      // Rows in FreeType's buffer are pitch bytes apart, which can differ from the width; the copy
      // is packed tightly, w bytes a row.
      for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x) b.pixels.push_back(bm.buffer[y * bm.pitch + x]);
    }
    bitmaps.push_back(std::move(b));
  }
  // Shelf packing into the smallest square atlas that holds every glyph.
  std::map<char32_t, GlyphMetrics> placed;
  Image atlas;
  // Each try starts again from an empty atlas of twice the side. Breaking out of the glyph loop
  // leaves placed smaller than bitmaps, which is what asks for the next size.
  for (int side = 256; side <= 4096 && placed.size() < bitmaps.size(); side *= 2) {
    placed.clear();
    atlas = Image(side, side);
    // White everywhere, the distance in alpha: the stored form keeps only alpha and reads back the same.
    for (int i = 0; i < side * side; ++i) atlas.Data()[i * 4] = atlas.Data()[i * 4 + 1] = atlas.Data()[i * 4 + 2] = 255;
    int penX = 1, penY = 1, shelf = 0;
    for (Bitmap& b : bitmaps) {
      GlyphMetrics g;
      g.advance = b.advance;
      if (b.w > 0 && b.h > 0) {
        // Starts a new shelf when the glyph would cross the right edge. With side 256, penX 240
        // and a width of 20, 261 > 256, so a shelf 30 high at y 1 is followed by one at y 32. The
        // spare texel between glyphs keeps linear filtering from mixing neighbours.
        if (penX + b.w + 1 > side) penX = 1, penY += shelf + 1, shelf = 0;
        if (penY + b.h + 1 > side) break;  // too small: try the next size
        for (int y = 0; y < b.h; ++y)
          for (int x = 0; x < b.w; ++x) {
            atlas.Pixel(penX + x, penY + y)[3] = b.pixels[size_t(y) * b.w + x];
          }
        // FreeType measures bitmap_top upwards from the baseline; the sign is flipped because y
        // grows downwards here.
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
    // Tries every ordered pair, up to 191 x 191 for the full character range, but stores just the
    // non-zero ones, since Kerning returns 0 for a missing pair.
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
  font->atlas_ = std::make_unique<Texture>(std::move(atlas), Texture::Filter::Linear, false, Texture::Storage::AlphaOnly);
  return font;
}

namespace {

// Stored form: magic, version, key, metrics, glyphs, kerning pairs, then the atlas's coverage channel (the
// colour channels are white). Little-endian, as every platform the game ships on.
constexpr char kMagic[8] = {'S', 'K', 'Y', 'S', 'D', 'F', '\0', '\0'};
// Written into the stored form and mixed into AtlasKey, so raising it makes Deserialise reject
// data in the old layout.
constexpr std::uint32_t kVersion = 1;

// Appends the raw memory of a value, so it suits only plain types without pointers or padding.
class Writer {
 public:
  std::vector<std::uint8_t> bytes;
  template <class T>
  void Put(const T& value) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
  }
};

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> b) : bytes_(b) {}
  template <class T>
  bool Get(T& value) {
    // at_ never passes the end, so this subtraction cannot wrap, whereas at_ + sizeof(T) could for
    // a huge offset.
    if (bytes_.size() - at_ < sizeof(T)) return false;
    std::memcpy(static_cast<void*>(&value), bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }
  std::span<const std::uint8_t> Take(size_t n) {
    if (bytes_.size() - at_ < n) return {};
    auto part = bytes_.subspan(at_, n);
    at_ += n;
    return part;
  }
  size_t Left() const { return bytes_.size() - at_; }

 private:
  std::span<const std::uint8_t> bytes_;
  size_t at_ = 0;
};

}  // namespace

// The size and version are mixed in byte by byte after the file, so a change in any of the three
// gives a different key, barring a hash collision.
std::uint64_t Font::AtlasKey(std::span<const std::uint8_t> fontFile, int emPixels) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  auto mix = [&h](std::uint8_t b) { h = (h ^ b) * 1099511628211ull; };
  for (std::uint8_t b : fontFile) mix(b);
  for (int i = 0; i < 4; ++i) mix(std::uint8_t(std::uint32_t(emPixels) >> (8 * i)));
  for (int i = 0; i < 4; ++i) mix(std::uint8_t(kVersion >> (8 * i)));
  return h;
}

// The order of the Put calls is the format: Deserialise reads the same fields with the same types
// in the same order.
std::vector<std::uint8_t> Font::Serialise(std::uint64_t key) const {
  Writer w;
  for (char c : kMagic) w.Put(c);
  w.Put(kVersion);
  w.Put(key);
  w.Put(em_), w.Put(ascender_), w.Put(descender_), w.Put(lineHeight_);
  w.Put(std::uint32_t(glyphs_.size()));
  for (const auto& [c, g] : glyphs_) {
    w.Put(std::uint32_t(c));
    w.Put(g.advance), w.Put(g.offset), w.Put(g.size), w.Put(g.uvMin), w.Put(g.uvMax);
  }
  w.Put(std::uint32_t(kerning_.size()));
  for (const auto& [pair, k] : kerning_) {
    w.Put(std::uint32_t(pair.first)), w.Put(std::uint32_t(pair.second));
    w.Put(k);
  }
  const Image& image = atlas_->Pixels();
  w.Put(std::uint32_t(image.Width())), w.Put(std::uint32_t(image.Height()));
  const size_t count = size_t(image.Width()) * size_t(image.Height());
  w.bytes.reserve(w.bytes.size() + count);
  for (size_t i = 0; i < count; ++i) w.bytes.push_back(image.Data()[i * 4 + 3]);
  return std::move(w.bytes);
}

std::unique_ptr<Font> Font::Deserialise(std::span<const std::uint8_t> bytes, std::uint64_t key) {
  Reader r(bytes);
  char magic[8];
  for (char& c : magic)
    if (!r.Get(c)) return nullptr;
  std::uint32_t version = 0;
  std::uint64_t storedKey = 0;
  if (std::memcmp(magic, kMagic, 8) != 0 || !r.Get(version) || version != kVersion || !r.Get(storedKey) ||
      storedKey != key)
    return nullptr;
  std::unique_ptr<Font> font(new Font());
  std::uint32_t glyphCount = 0, kerningCount = 0, width = 0, height = 0;
  // The count limits stop a damaged file from driving a very long loop; 65536 glyphs is far above
  // what Build produces.
  if (!r.Get(font->em_) || !r.Get(font->ascender_) || !r.Get(font->descender_) || !r.Get(font->lineHeight_) ||
      !r.Get(glyphCount) || glyphCount > 0x10000)
    return nullptr;
  for (std::uint32_t i = 0; i < glyphCount; ++i) {
    std::uint32_t c = 0;
    GlyphMetrics g;
    if (!r.Get(c) || !r.Get(g.advance) || !r.Get(g.offset) || !r.Get(g.size) || !r.Get(g.uvMin) || !r.Get(g.uvMax))
      return nullptr;
    font->glyphs_[char32_t(c)] = g;
  }
  if (!r.Get(kerningCount) || kerningCount > 0x100000) return nullptr;
  for (std::uint32_t i = 0; i < kerningCount; ++i) {
    std::uint32_t a = 0, b = 0;
    float k = 0;
    if (!r.Get(a) || !r.Get(b) || !r.Get(k)) return nullptr;
    font->kerning_[{char32_t(a), char32_t(b)}] = k;
  }
  // The rest must be exactly one byte per texel, so both truncated data and trailing bytes are
  // refused. This also means the Take below cannot come up short.
  if (!r.Get(width) || !r.Get(height) || width == 0 || height == 0 || width > 8192 || height > 8192 ||
      r.Left() != size_t(width) * height)
    return nullptr;
  std::span<const std::uint8_t> coverage = r.Take(size_t(width) * height);
  Image atlas{int(width), int(height)};
  std::uint8_t* p = atlas.Data();
  for (std::uint8_t a : coverage) p[0] = p[1] = p[2] = 255, p[3] = a, p += 4;
  font->atlas_ = std::make_unique<Texture>(std::move(atlas), Texture::Filter::Linear, false, Texture::Storage::AlphaOnly);
  return font;
}

// The reference points into this font or to a static empty glyph, so it must not be kept beyond
// the font's life.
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

// Sums advances and kerning at the em size, then scales once: 160 units with an em of 64 measure
// 80 pixels at size 32. NextCodePoint moves i forward, and previous is 0 until the first
// character, which therefore gets no kerning.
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
