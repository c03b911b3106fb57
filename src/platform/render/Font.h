// A font face rasterised once by FreeType into a signed-distance-field glyph atlas, so text stays sharp at any
// size. Gives glyph metrics (advance, bearing, kerning) for the UI's text layout and atlas rectangles for the
// sprite batcher. Loaded by the UI at start (DejaVu Sans and Sans Bold). Building an atlas takes about a
// second per face, so atlases are stored (Serialise) and read back (Deserialise) under a key made from the
// font file's bytes and the em size: a changed font file never reads a stale atlas.
#pragma once

#include "platform/render/Texture.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace sky::render {

struct GlyphMetrics {
  // In pixels at the atlas's em size; scale by (wanted size / EmSize()).
  float advance = 0;
  glm::vec2 offset{0.0f};  // from the pen on the baseline to the quad's top-left, y down
  glm::vec2 size{0.0f};    // quad size, including the distance field's margin
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};
};

class Font {
 public:
  // Rasterises Latin-1 (U+0020..U+00FF) at `emPixels`. Null with the reason when the file cannot be read.
  static std::unique_ptr<Font> Load(const std::filesystem::path& file, int emPixels, std::string* error);
  // The same from the font file's bytes.
  static std::unique_ptr<Font> Build(std::span<const std::uint8_t> fontFile, int emPixels, std::string* error);

  // Names an atlas: the font file's bytes, the em size and the stored form's version.
  static std::uint64_t AtlasKey(std::span<const std::uint8_t> fontFile, int emPixels);
  // The atlas and metrics in a compact stored form, tagged with `key`. Before the atlas is first drawn: the
  // GPU then keeps the only copy.
  std::vector<std::uint8_t> Serialise(std::uint64_t key) const;
  // Null when the bytes are not a stored atlas, are damaged or truncated, or carry another key.
  static std::unique_ptr<Font> Deserialise(std::span<const std::uint8_t> bytes, std::uint64_t key);

  float EmSize() const { return em_; }
  float Ascender() const { return ascender_; }    // pixels above the baseline at EmSize
  float Descender() const { return descender_; }  // negative: below the baseline
  float LineHeight() const { return lineHeight_; }
  // Falls back to '?' for characters the atlas lacks.
  const GlyphMetrics& Glyph(char32_t c) const;
  float Kerning(char32_t left, char32_t right) const;  // pixels at EmSize
  float MeasureWidth(std::string_view utf8, float pixelSize) const;
  const Texture& Atlas() const { return *atlas_; }

 private:
  Font() = default;
  float em_ = 0, ascender_ = 0, descender_ = 0, lineHeight_ = 0;
  std::map<char32_t, GlyphMetrics> glyphs_;
  std::map<std::pair<char32_t, char32_t>, float> kerning_;
  std::unique_ptr<Texture> atlas_;
};

}  // namespace sky::render
