/*
 * Loads the regular and bold text faces on first use and serves their metrics in em units, which
 * layout multiplies by the text size. Queries for glyphs, kerning and font metrics go through
 * Face, which triggers EnsureLoaded. For each face, LoadFontAtlas tries the prebuilt folder, then
 * the cache, and builds the atlas from the font file as a last resort. Without a regular face, the
 * queries return fallback values, so layout still works while Face returns null.
 */
#include "platform/ui/UiFonts.h"

#include "platform/base/AtomicFile.h"
#include "platform/base/Log.h"
#include "platform/render/Font.h"

#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <vector>

namespace sky {

namespace {
// Atlas em size: large enough that the distance field stays crisp on big titles. The build makes its
// atlases at the same size (SKYHOOK_FONT_ATLAS_EM).
constexpr int kAtlasEm = SKYHOOK_FONT_ATLAS_EM;

// An empty file counts as a successful read, so callers that need content check for it.
bool ReadBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}
}  // namespace

// The name holds just the stem and size, such as "DejaVuSans-64.sdf" for size 64; the atlas key
// tells apart different font contents under one name.
std::string FontAtlasFileName(const std::filesystem::path& fontFile, int emPixels) {
  return fontFile.stem().string() + "-" + std::to_string(emPixels) + ".sdf";
}

std::unique_ptr<render::Font> LoadFontAtlas(const std::filesystem::path& fontFile, int emPixels,
                                            const std::filesystem::path& prebuilt, const std::filesystem::path& cache,
                                            std::string* error) {
  std::vector<std::uint8_t> ttf;
  if (!ReadBytes(fontFile, ttf) || ttf.empty()) {
    if (error) *error = "cannot read font " + fontFile.string();
    return nullptr;
  }
  // The key is made from the font's bytes and the em size, and goes with the stored atlas into
  // Deserialise. A null result moves on to the next folder.
  const std::uint64_t key = render::Font::AtlasKey(ttf, emPixels);
  const std::string name = FontAtlasFileName(fontFile, emPixels);
  for (const std::filesystem::path* folder : {&prebuilt, &cache}) {
    std::vector<std::uint8_t> stored;
    if (folder->empty() || !ReadBytes(*folder / name, stored)) continue;
    if (auto font = render::Font::Deserialise(stored, key)) return font;
  }
  const auto start = std::chrono::steady_clock::now();
  // Separates a stored atlas from one that lives only in memory; the font is returned either way.
  bool kept = false;
  auto font = BuildFontAtlas(ttf, fontFile, emPixels, cache, error, &kept);
  if (!font) return nullptr;
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (kept) Log::Info("UI: built the text atlas of {} in {:.0f} ms, kept in {}", fontFile.filename().string(), ms,
                      (cache / name).string());
  else if (cache.empty()) Log::Info("UI: built the text atlas of {} in {:.0f} ms", fontFile.filename().string(), ms);
  else Log::Warn("UI: built the text atlas of {} but cannot keep it: {}", fontFile.filename().string(), *error);
  return font;
}

// Returns null only when the build itself fails. A failed write still returns the font, with
// `kept` false and the reason in `error`, so a set error does not mean there is no font.
std::unique_ptr<render::Font> BuildFontAtlas(std::span<const std::uint8_t> fontBytes, const std::filesystem::path& fontFile,
                                             int emPixels, const std::filesystem::path& folder, std::string* error,
                                             bool* kept) {
  if (kept) *kept = false;
  auto font = render::Font::Build(fontBytes, emPixels, error);
  if (!font) {
    if (error) *error = fontFile.string() + ": " + *error;
    return nullptr;
  }
  if (folder.empty()) return font;
  std::error_code ec;
  // The error code overload reports failure without throwing, and the result is not checked
  // because a missing folder makes the write below fail.
  std::filesystem::create_directories(folder, ec);
  const std::vector<std::uint8_t> bytes = font->Serialise(render::Font::AtlasKey(fontBytes, emPixels));
  const AtomicWriteResult written = WriteFileAtomic(folder / FontAtlasFileName(fontFile, emPixels),
                                                    std::span(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()));
  if (kept) *kept = bool(written);
  if (!written && error) *error = written.error;
  return font;
}

UiFonts::UiFonts(std::filesystem::path folder, std::filesystem::path prebuilt, std::filesystem::path cache)
    : folder_(std::move(folder)), prebuilt_(std::move(prebuilt)), cache_(std::move(cache)) {}
UiFonts::~UiFonts() = default;

void UiFonts::EnsureLoaded() const {
  if (tried_) return;
  // Set before loading, so a failed load is not tried and logged again for each glyph.
  tried_ = true;
  // The bold face loads beside the regular one: when both must be built, that halves the wait.
  std::string boldError;
  // The task writes `boldError` by reference. The string is declared before the future, so it
  // outlives the task even if loading the regular face throws.
  auto bold = std::async(std::launch::async, [&] {
    return LoadFontAtlas(folder_ / "DejaVuSans-Bold.ttf", kAtlasEm, prebuilt_, cache_, &boldError);
  });
  std::string error;
  regular_ = LoadFontAtlas(folder_ / "DejaVuSans.ttf", kAtlasEm, prebuilt_, cache_, &error);
  // Waits for the task, which must be done before `bold_` or `boldError` is read.
  bold_ = bold.get();
  if (!regular_) {
    // Drops bold along with regular, so Face returns null for both weights or for neither, and
    // Text::Draw can stop at the first null.
    bold_.reset();
    Log::Error("UI: cannot load the text font: {}", error);
    return;
  }
  if (!bold_) Log::Warn("UI: no bold face ({}); bold text uses the regular one", boldError);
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
  // The vertical offset changes sign because layout expects the glyph's top measured upwards from
  // the baseline: -48 at an em of 64 becomes 0.75.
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
