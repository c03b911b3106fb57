// The UI's two faces (DejaVu Sans and Sans Bold) as signed-distance-field atlases, loaded on first use, and
// their metrics as a GlyphSource for text layout. Owned by UiSystem. Without the font files text still lays
// out (fixed metrics) and draws nothing, with one error logged.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/ui/GlyphSource.h"

namespace sky {

namespace render {
class Font;
}

class UiFonts : public GlyphSource {
 public:
  explicit UiFonts(std::filesystem::path folder);
  ~UiFonts() override;

  GlyphMetrics Glyph(char32_t codePoint, bool bold) const override;
  FontMetrics Font(bool bold) const override;
  float Kerning(char32_t left, char32_t right, bool bold) const override;
  // The atlas face, or null when it could not be loaded.
  const render::Font* Face(bool bold) const;

 private:
  void EnsureLoaded() const;
  std::filesystem::path folder_;
  mutable bool tried_ = false;
  mutable std::unique_ptr<render::Font> regular_, bold_;
};

}  // namespace sky
