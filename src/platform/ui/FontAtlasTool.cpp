// Builds the UI's signed-distance-field atlases during the build, so the game reads them at start instead of
// rasterising every glyph (about a second per face). Usage: skyhook-font-atlases OUT_FOLDER FONT_FILE...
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
  for (int i = 2; i < argc; ++i) {
    const std::filesystem::path font = argv[i];
    std::ifstream in(font, std::ios::binary);
    const std::vector<std::uint8_t> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    bool kept = false;
    if (ttf.empty()) error = font.string() + ": cannot read the file";
    else if (sky::BuildFontAtlas(ttf, font, SKYHOOK_FONT_ATLAS_EM, out, &error, &kept) && !kept) error = "not written: " + error;
    if (!kept) {
      std::fprintf(stderr, "skyhook-font-atlases: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
