// Writes every model of the game into the folder given on the command line.
#include "Models.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: skyhook-meshes <output folder>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  int failures = 0;
  for (const auto& [file, model] : sky::meshes::BuildAllModels()) {
    std::string error;
    size_t triangles = 0;
    for (const auto& mesh : model.meshes) triangles += mesh->TriangleCount();
    if (!sky::render::SaveModel(folder / file, model, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      ++failures;
      continue;
    }
    std::printf("%-24s %5zu triangles\n", file.c_str(), triangles);
  }
  return failures == 0 ? 0 : 1;
}
