#include "platform/ui/UiFonts.h"

#include "platform/base/Log.h"
#include "platform/render/Font.h"

namespace sky {

namespace {
// Atlas em size: large enough that the distance field stays crisp on big titles.
constexpr int kAtlasEm = 48;
}  // namespace

UiFonts::UiFonts(std::filesystem::path folder) : folder_(std::move(folder)) {}
UiFonts::~UiFonts() = default;

void UiFonts::EnsureLoaded() const {
  if (tried_) return;
  tried_ = true;
  std::string error;
  regular_ = render::Font::Load(folder_ / "DejaVuSans.ttf", kAtlasEm, &error);
  if (!regular_) {
    Log::Error("UI: cannot load the text font: {}", error);
    return;
  }
  bold_ = render::Font::Load(folder_ / "DejaVuSans-Bold.ttf", kAtlasEm, &error);
  if (!bold_) Log::Warn("UI: no bold face ({}); bold text uses the regular one", error);
}

const render::Font* UiFonts::Face(bool bold) const {
  EnsureLoaded();
  if (bold && bold_) return bold_.get();
  return regular_.get();
}

GlyphMetrics UiFonts::Glyph(char32_t codePoint, bool bold) const {
  const render::Font* f = Face(bold);
  if (!f) return {0.55f, {0.0f, 0.72f}, {0.5f, 0.72f}};
  const render::GlyphMetrics& g = f->Glyph(codePoint);
  const float em = f->EmSize();
  return {g.advance / em, {g.offset.x / em, -g.offset.y / em}, {g.size.x / em, g.size.y / em}};
}

float UiFonts::Kerning(char32_t left, char32_t right, bool bold) const {
  const render::Font* f = Face(bold);
  return f ? f->Kerning(left, right) / f->EmSize() : 0.0f;
}

FontMetrics UiFonts::Font(bool bold) const {
  const render::Font* f = Face(bold);
  if (!f) return {};
  const float em = f->EmSize();
  return {f->Ascender() / em, f->Descender() / em, f->LineHeight() / em};
}

}  // namespace sky
