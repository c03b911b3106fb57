// Writes every model of the game into the folder given on the command line.
#include "common/FolderArgument.h"
#include "Models.h"
#include "WorldModels.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

// Joins the game's models and the island's into one list, then counts and saves them one at a
// time. A model that can't be saved is reported on stderr and the rest are still tried, so one run
// shows every failure and then exits with 1.
int main(int argc, char** argv) {
  const char* usage = "usage: skyhook-meshes <output folder>\nWrites every model of the game as a .glb file.\n";
  int exitCode = 0;
  const auto folderArgument = sky::tools::FolderArgument(argc, argv, usage, exitCode);
  if (!folderArgument) return exitCode;
  const std::filesystem::path folder = *folderArgument;
  int failures = 0;
  std::vector<sky::meshes::NamedModel> models = sky::meshes::BuildAllModels();
  // The returned vector lives until the loop ends, so its models can be moved out.
  for (auto& world : sky::meshes::BuildWorldModels()) models.push_back(std::move(world));
  for (const auto& [file, model] : models) {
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
