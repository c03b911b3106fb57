#include "platform/content/Assets.h"

#include "platform/content/ContentError.h"
#include "platform/content/ContentLoader.h"
#include "platform/engine/Engine.h"

namespace sky {

std::filesystem::path Assets::PathOf(std::string_view name) const {
  return engine_.ContentDir() / "assets" / (std::string(name) + ".json");
}

void Assets::Release(std::string_view name) {
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->first.first == name) it = cache_.erase(it);
    else ++it;
  }
}

void Assets::LoadInto(const StructInfo& info, void* object, std::string_view name) {
  std::string display = "assets/" + std::string(name) + ".json";
  if (engine_.ContentDir().empty()) throw ContentError(display, "", "", 0, "no content folder is set");
  std::string json = content::ReadFile(PathOf(name), display);
  content::ReadStruct(engine_, info, object, json, display);
}

}  // namespace sky
