// The JSON side of content (nlohmann stays inside content/*.cpp): builds scenes and template prototypes
// from files, reads reflected structs, and writes them back for tools. See content/README.md at the top
// of the repository for the format.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/content/Reflection.h"

namespace sky {

class ContentHost;
class Scene;
class Node;

namespace content {

// Builds the nodes of a scene file into `scene` (inactive), resolves references, and returns. The caller
// wakes the scene. `source` names the file in errors.
void BuildScene(ContentHost& host, Scene& scene, std::string_view json, const std::string& source);
// Builds a template's single root node (and its children) into the engine's template scene.
Node* BuildTemplate(ContentHost& host, std::string_view json, const std::string& source);
// Reads a data asset (a reflected struct) from JSON.
void ReadStruct(ContentHost& host, const StructInfo& info, void* object, std::string_view json, const std::string& source);
// Reads a file whole; throws ContentError naming the file when it cannot.
std::string ReadFile(const std::filesystem::path& path, const std::string& displayName);

}  // namespace content
}  // namespace sky
