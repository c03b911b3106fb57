// Writes the game world into a content folder: the island's height field as terrain/GameWorld.png (16-bit, for
// the TerrainRenderer; top row = far edge, +Z) and terrain/GameWorld.heights (little-endian float32 metres above
// the terrain node, row by row along +X, rows along +Z, for the TerrainCollider), both the same samples; the
// ground layers (terrain/GameWorld_splat.png) and the tree spawn map (terrain/GameWorld_trees.png); and the
// places on it: templates/world/Places.json and the road surface models/roads.glb.
#include "common/FolderArgument.h"
#include "HeightField.h"
#include "Places.h"
#include "PngWriter.h"

#include "platform/render/Image.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace {

using sky::terrain::HeightFieldSettings;

bool WriteMaps(const std::filesystem::path& folder, const HeightFieldSettings& field, const std::vector<float>& heights,
               std::string* error) {
  const int n = field.samples;
  sky::render::Image splat(n, n), trees(n, n);
  auto at = [&](int c, int r) { return heights[size_t(std::clamp(r, 0, n - 1)) * size_t(n) + size_t(std::clamp(c, 0, n - 1))]; };
  for (int row = 0; row < n; ++row)
    for (int column = 0; column < n; ++column) {
      const float dx = (at(column + 1, row) - at(column - 1, row)) / (2 * field.spacing);
      const float dz = (at(column, row + 1) - at(column, row - 1)) / (2 * field.spacing);
      const float slope = std::sqrt(dx * dx + dz * dz);
      const float x = field.cornerX + float(column) * field.spacing, z = field.cornerZ + float(row) * field.spacing;
      const sky::terrain::Ground g = sky::terrain::GroundAt(field, x, z, at(column, row) + field.baseHeight, slope);
      // Top row = far edge (+Z), as the height map.
      std::uint8_t* s = splat.Pixel(column, n - 1 - row);
      for (int i = 0; i < 4; ++i) s[i] = std::uint8_t(std::lround(std::clamp(g.layers[i], 0.0f, 1.0f) * 255));
      std::uint8_t* t = trees.Pixel(column, n - 1 - row);
      t[0] = t[1] = t[2] = std::uint8_t(std::lround(g.treeWeight * 255));
      t[3] = 255;
    }
  return splat.SavePng(folder / "GameWorld_splat.png", error) && trees.SavePng(folder / "GameWorld_trees.png", error);
}

}  // namespace

int main(int argc, char** argv) {
  const char* usage = "usage: skyhook-terrain <content folder>\n"
                      "Writes the island into <content folder>: terrain/GameWorld.png, GameWorld.heights,\n"
                      "GameWorld_splat.png and GameWorld_trees.png, templates/world/Places.json and models/roads.glb.\n";
  int exitCode = 0;
  const auto folderArgument = sky::tools::FolderArgument(argc, argv, usage, exitCode);
  if (!folderArgument) return exitCode;
  static_assert(std::endian::native == std::endian::little, "heights are written as little-endian float32");
  const HeightFieldSettings field;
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
  const std::filesystem::path content = *folderArgument;
  const std::filesystem::path folder = content / "terrain";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::string error;
  if (!sky::terrain::WriteGrey16Png(folder / "GameWorld.png", n, n, png, &error) ||
      !WriteMaps(folder, field, heights, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  {
    std::ofstream file(folder / "GameWorld.heights", std::ios::binary);
    file.write(reinterpret_cast<const char*>(heights.data()), std::streamsize(heights.size() * sizeof(float)));
    if (!file) {
      std::fprintf(stderr, "cannot write %s\n", (folder / "GameWorld.heights").string().c_str());
      return 1;
    }
  }
  const sky::terrain::GroundSampler ground(field, heights);
  if (!sky::terrain::WritePlaces(content, ground, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const float top = *std::max_element(heights.begin(), heights.end()) + field.baseHeight;
  std::printf("%d x %d samples, %.0f m apart, highest %.1f m\n", n, n, double(field.spacing), double(top));
  return 0;
}
