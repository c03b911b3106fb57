// Builds the UI's signed-distance-field atlases during the build, so the game reads them at start instead of
// rasterising every glyph (about a second per face). Usage: skyhook-font-atlases OUT_FOLDER FONT_FILE...
#include "platform/base/AtomicFile.h"
#include "platform/render/Font.h"
#include "platform/ui/UiFonts.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: skyhook-font-atlases OUT_FOLDER FONT_FILE...\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  for (int i = 2; i < argc; ++i) {
    const std::filesystem::path font = argv[i];
    std::ifstream in(font, std::ios::binary);
    const std::vector<std::uint8_t> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto face = ttf.empty() ? nullptr : sky::render::Font::Build(ttf, SKYHOOK_FONT_ATLAS_EM, &error);
    if (!face) {
      std::fprintf(stderr, "skyhook-font-atlases: %s: %s\n", font.string().c_str(),
                   error.empty() ? "cannot read the file" : error.c_str());
      return 1;
    }
    const std::vector<std::uint8_t> bytes = face->Serialise(sky::render::Font::AtlasKey(ttf, SKYHOOK_FONT_ATLAS_EM));
    const auto result = sky::WriteFileAtomic(out / sky::FontAtlasFileName(font, SKYHOOK_FONT_ATLAS_EM),
                                             std::span(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()));
    if (!result) {
      std::fprintf(stderr, "skyhook-font-atlases: %s\n", result.error.c_str());
      return 1;
    }
  }
  return 0;
}
