// The UI's two faces (DejaVu Sans and Sans Bold) as signed-distance-field atlases, loaded on first use, and
// their metrics as a GlyphSource for text layout. Owned by UiSystem. Without the font files text still lays
// out (fixed metrics) and draws nothing, with one error logged.
// Atlases are read from the ones built with the game (next to its build) or from the data folder's cache,
// either only when its key matches the font file's bytes; otherwise the face is built (both faces at once)
// and stored in the cache for the next start.
#pragma once

#include <filesystem>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/ui/GlyphSource.h"

namespace sky {

namespace render {
class Font;
}

// One face: the stored atlas from `prebuilt` or `cache` when its key matches `fontFile`'s bytes, else built and
// written to `cache` (when given). Null with the reason when the font file cannot be read.
std::unique_ptr<render::Font> LoadFontAtlas(const std::filesystem::path& fontFile, int emPixels,
                                            const std::filesystem::path& prebuilt, const std::filesystem::path& cache,
                                            std::string* error);
// Builds a face from its font file's bytes and writes the stored atlas into `folder` (made when missing), as
// the build does for the game's faces and the game does for its cache. Null with the reason on failure;
// `kept` tells whether the file was written (a face that cannot be kept is still returned).
std::unique_ptr<render::Font> BuildFontAtlas(std::span<const std::uint8_t> fontBytes, const std::filesystem::path& fontFile,
                                             int emPixels, const std::filesystem::path& folder, std::string* error,
                                             bool* kept = nullptr);
// The atlas file's name for a face: "<font file stem>-<em>.sdf".
std::string FontAtlasFileName(const std::filesystem::path& fontFile, int emPixels);

class UiFonts : public GlyphSource {
 public:
  // `prebuilt` and `cache` may be empty (none); the cache folder is made when first written.
  explicit UiFonts(std::filesystem::path folder, std::filesystem::path prebuilt = {}, std::filesystem::path cache = {});
  ~UiFonts() override;

  GlyphMetrics Glyph(char32_t codePoint, bool bold) const override;
  FontMetrics Font(bool bold) const override;
  float Kerning(char32_t left, char32_t right, bool bold) const override;
  // The atlas face, or null when it could not be loaded.
  const render::Font* Face(bool bold) const;

 private:
  void EnsureLoaded() const;
  std::filesystem::path folder_, prebuilt_, cache_;
  mutable bool tried_ = false;
  mutable std::unique_ptr<render::Font> regular_, bold_;
};

}  // namespace sky
