// Feeds arbitrary bytes to the model loader as a .glb file. A model it returns has meshes whose indices stay
// inside their vertices; anything else is an error, never a crash or a read past the buffers.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../MemoryFile.h"
#include "platform/render/ModelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const sky::fuzz::MemoryFile file(data, size);
  sky::render::Model model;
  std::string error;
  if (!sky::render::LoadModel(file.Path(), model, &error)) return 0;
  for (const auto& mesh : model.meshes) {
    if (!mesh) std::abort();
    for (std::uint32_t i : mesh->Indices()) {
      if (i >= mesh->Vertices().size()) std::abort();
    }
  }
  for (const auto& node : model.nodes) {
    if (node.mesh >= static_cast<int>(model.meshes.size())) std::abort();
  }
  return 0;
}
