// Data assets by name: Assets::Load<RuntimeResources>("RuntimeResources") reads
// content/assets/RuntimeResources.json into the reflected struct once and keeps it for the engine's life.
// Bad content throws ContentError (file, field path, line when known).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/content/Reflection.h"
#include "platform/scene/TypeInfo.h"

namespace sky {

class Engine;

class Assets {
 public:
  explicit Assets(Engine& engine) : engine_(engine) {}

  template <class T>
  T& Get(std::string_view name) {
    std::string key = std::string(name);
    auto it = cache_.find({key, TypeKeyOf<T>()});
    if (it != cache_.end()) return *static_cast<T*>(it->second.get());
    auto object = std::make_shared<T>();
    LoadInto(StructInfoOf<T>(), object.get(), name);
    cache_[{key, TypeKeyOf<T>()}] = object;
    return *object;
  }
  // The same through the current engine.
  template <class T>
  static T& Load(std::string_view name);

  std::filesystem::path PathOf(std::string_view name) const;
  void Clear() { cache_.clear(); }

 private:
  void LoadInto(const StructInfo& info, void* object, std::string_view name);
  Engine& engine_;
  std::map<std::pair<std::string, TypeKey>, std::shared_ptr<void>> cache_;
};

}  // namespace sky
