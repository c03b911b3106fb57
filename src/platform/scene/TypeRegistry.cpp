/*
 * Maps content names to the shared TypeInfo objects, keeping pointers rather than copies.
 */
#include "platform/scene/TypeRegistry.h"

#include "platform/base/Log.h"

namespace sky {

void TypeRegistry::Add(TypeInfo& info, std::string_view name) {
  auto it = byName_.find(name);
  if (it != byName_.end()) {
    if (it->second != &info) Log::Error("type name '{}' registered twice for different types", name);
    return;
  }
  // Registering one type under a second name overwrites this field, but the first name still finds
  // the type through the map.
  info.name = name;
  byName_.emplace(std::string(name), &info);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& [n, t] : byName_) out.push_back(n);
  return out;
}

}  // namespace sky
