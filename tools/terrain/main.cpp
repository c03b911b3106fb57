// Writes the game world's height field into <content folder>/terrain: GameWorld.png (16-bit, for the
// TerrainRenderer; top row = far edge, +Z) and GameWorld.heights (little-endian float32 metres, row by row
// along +X, rows along +Z, for the TerrainCollider). Both hold the same samples.
#include "HeightField.h"
#include "PngWriter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

int main(int argc, char** argv) {
  const char* usage = "usage: skyhook-terrain <content folder>\n"
                      "Writes <content folder>/terrain/GameWorld.png and GameWorld.heights.\n";
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fputs(usage, stdout);
    return 0;
  }
  // An option is never taken for a folder name.
  if (argc != 2 || argv[1][0] == '-') {
    std::fputs(usage, stderr);
    return 2;
  }
  static_assert(std::endian::native == std::endian::little, "heights are written as little-endian float32");
  const sky::terrain::HeightFieldSettings field;
  std::vector<float> heights = sky::terrain::BuildHeights(field);
  // Quantise to the PNG's 16 bits first so the collider and the renderer see exactly the same ground.
  const int n = field.samples;
  std::vector<std::uint16_t> png(heights.size());
  for (int row = 0; row < n; ++row)
    for (int column = 0; column < n; ++column) {
      float& h = heights[size_t(row) * size_t(n) + size_t(column)];
      const auto q = std::uint16_t(std::lround(std::clamp(h / field.heightRange, 0.0f, 1.0f) * 65535.0f));
      h = float(q) / 65535.0f * field.heightRange;
      png[size_t(n - 1 - row) * size_t(n) + size_t(column)] = q;
    }
  const std::filesystem::path folder = std::filesystem::path(argv[1]) / "terrain";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::string error;
  if (!sky::terrain::WriteGrey16Png(folder / "GameWorld.png", n, n, png, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::ofstream file(folder / "GameWorld.heights", std::ios::binary);
  file.write(reinterpret_cast<const char*>(heights.data()), std::streamsize(heights.size() * sizeof(float)));
  if (!file) {
    std::fprintf(stderr, "cannot write %s\n", (folder / "GameWorld.heights").string().c_str());
    return 1;
  }
  const float top = *std::max_element(heights.begin(), heights.end());
  std::printf("%d x %d samples, %.0f m apart, highest %.1f m\n", n, n, double(field.spacing), double(top));
  return 0;
}
