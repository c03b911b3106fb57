// The stored text atlases: a stored face reads back exactly as built, anything else (another font file,
// damage, truncation) is refused, and the loader builds, keeps and then reuses a face.
#include <gtest/gtest.h>

#include "platform/render/Font.h"
#include "platform/ui/UiFonts.h"

#include <unistd.h>

#include <fstream>
#include <string>
#include <unistd.h>
#include <iterator>
#include <vector>

namespace sky {
namespace {

constexpr int kEm = 16;  // small: the test builds faces itself

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path FontFile() { return std::filesystem::path(SKYHOOK_FONT_DIR) / "DejaVuSans.ttf"; }

struct Face {
  std::vector<std::uint8_t> ttf = ReadAll(FontFile());
  std::uint64_t key = render::Font::AtlasKey(ttf, kEm);
  std::unique_ptr<render::Font> font = render::Font::Build(ttf, kEm, nullptr);
};

const Face& Built() {
  static const Face face;
  return face;
}

void ExpectSameFace(const render::Font& a, const render::Font& b) {
  EXPECT_EQ(a.EmSize(), b.EmSize());
  EXPECT_EQ(a.Ascender(), b.Ascender());
  EXPECT_EQ(a.Descender(), b.Descender());
  EXPECT_EQ(a.LineHeight(), b.LineHeight());
  for (char32_t c : {U'A', U'g', U'?', U'é', U'ÿ', U' '}) {
    const auto &ga = a.Glyph(c), &gb = b.Glyph(c);
    EXPECT_EQ(ga.advance, gb.advance);
    EXPECT_EQ(ga.offset, gb.offset);
    EXPECT_EQ(ga.size, gb.size);
    EXPECT_EQ(ga.uvMin, gb.uvMin);
    EXPECT_EQ(ga.uvMax, gb.uvMax);
  }
  EXPECT_NE(a.Kerning(U'A', U'V'), 0.0f);
  EXPECT_EQ(a.Kerning(U'A', U'V'), b.Kerning(U'A', U'V'));
  const render::Image &pa = a.Atlas().Pixels(), &pb = b.Atlas().Pixels();
  ASSERT_EQ(pa.Width(), pb.Width());
  ASSERT_EQ(pa.Height(), pb.Height());
  EXPECT_TRUE(std::equal(pa.Data(), pa.Data() + size_t(pa.Width()) * pa.Height() * 4, pb.Data()));
}

TEST(FontAtlas, StoredFaceReadsBackAsBuilt) {
  const Face& f = Built();
  ASSERT_TRUE(f.font);
  auto back = render::Font::Deserialise(f.font->Serialise(f.key), f.key);
  ASSERT_TRUE(back);
  ExpectSameFace(*f.font, *back);
}

TEST(FontAtlas, KeyFollowsTheFontBytesAndTheEmSize) {
  const Face& f = Built();
  std::vector<std::uint8_t> changed = f.ttf;
  changed[changed.size() / 2] ^= 1;
  EXPECT_NE(render::Font::AtlasKey(changed, kEm), f.key);
  EXPECT_NE(render::Font::AtlasKey(f.ttf, kEm + 1), f.key);
  EXPECT_EQ(render::Font::AtlasKey(f.ttf, kEm), f.key);
}

TEST(FontAtlas, RefusesOtherKeysDamageAndTruncation) {
  const Face& f = Built();
  const std::vector<std::uint8_t> stored = f.font->Serialise(f.key);
  EXPECT_FALSE(render::Font::Deserialise(stored, f.key + 1));
  std::vector<std::uint8_t> badMagic = stored;
  badMagic[0] = 'X';
  EXPECT_FALSE(render::Font::Deserialise(badMagic, f.key));
  std::vector<std::uint8_t> longer = stored;
  longer.push_back(0);
  EXPECT_FALSE(render::Font::Deserialise(longer, f.key));
  // Every cut inside the header and tables, and a few inside the picture.
  for (size_t cut = 0; cut < 4096 && cut < stored.size(); ++cut)
    ASSERT_FALSE(render::Font::Deserialise(std::span(stored).first(cut), f.key)) << "cut at " << cut;
  for (size_t cut : {stored.size() / 2, stored.size() - 1})
    EXPECT_FALSE(render::Font::Deserialise(std::span(stored).first(cut), f.key)) << "cut at " << cut;
}

TEST(FontAtlas, LoaderBuildsKeepsAndReusesTheFace) {
  // One folder per test process: builds in other checkouts run this test at the same time.
  const std::filesystem::path cache =
      std::filesystem::temp_directory_path() / ("skyhook-font-atlas-test-" + std::to_string(::getpid()));
  std::filesystem::remove_all(cache);
  const std::filesystem::path kept = cache / FontAtlasFileName(FontFile(), kEm);
  std::string error;
  auto first = LoadFontAtlas(FontFile(), kEm, {}, cache, &error);
  ASSERT_TRUE(first) << error;
  ASSERT_TRUE(std::filesystem::exists(kept));
  // The stored face is what the next start reads: read from the folder, the file is left as it was.
  const auto stamp = std::filesystem::last_write_time(kept);
  auto second = LoadFontAtlas(FontFile(), kEm, cache, {}, &error);
  ASSERT_TRUE(second);
  ExpectSameFace(*first, *second);
  EXPECT_EQ(std::filesystem::last_write_time(kept), stamp);
  // A damaged stored face is rebuilt and replaced.
  { std::ofstream(kept, std::ios::binary | std::ios::trunc) << "not an atlas"; }
  auto third = LoadFontAtlas(FontFile(), kEm, {}, cache, &error);
  ASSERT_TRUE(third);
  ExpectSameFace(*first, *third);
  EXPECT_TRUE(render::Font::Deserialise(ReadAll(kept), Built().key));
  EXPECT_FALSE(LoadFontAtlas(cache / "missing.ttf", kEm, {}, cache, &error));
  EXPECT_NE(error.find("missing.ttf"), std::string::npos);
  std::filesystem::remove_all(cache);
}

}  // namespace
}  // namespace sky
