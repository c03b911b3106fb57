/*
 * Keeps the list of living Assets, which decides the one Current returns, and reads a named JSON
 * file into a reflected struct. The templates in the header call LoadInto when the cache has no
 * entry.
 */
#include "platform/content/Assets.h"

#include <algorithm>
#include <vector>

#include "platform/content/ContentError.h"
#include "platform/content/ContentHost.h"
#include "platform/content/ContentLoader.h"

namespace sky {
namespace {
std::vector<Assets*>& LiveAssets() {
  static std::vector<Assets*> live;
  return live;
}
}  // namespace

Assets::Assets(ContentHost& host) : host_(host) { LiveAssets().push_back(this); }

Assets::~Assets() {
  auto& live = LiveAssets();
  // Searches for this one and does not pop the last, since instances can be destroyed in any
  // order.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Assets* Assets::Current() {
  auto& live = LiveAssets();
  return live.empty() ? nullptr : live.back();
}

std::filesystem::path Assets::PathOf(std::string_view name) const {
  return host_.ContentDir() / "assets" / (std::string(name) + ".json");
}

void Assets::Release(std::string_view name) {
  for (auto it = cache_.begin(); it != cache_.end();) {
    // The key also holds the type, so one name can match several entries.
    if (it->first.first == name) it = cache_.erase(it);
    else ++it;
  }
}

void Assets::LoadInto(const StructInfo& info, void* object, std::string_view name) {
  std::string display = "assets/" + std::string(name) + ".json";
  if (host_.ContentDir().empty()) throw ContentError(display, "", "", 0, "no content folder is set");
  std::string json = content::ReadFile(PathOf(name), display);
  content::ReadStruct(host_, info, object, json, display);
}

}  // namespace sky
