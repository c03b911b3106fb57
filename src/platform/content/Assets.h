// Data assets by name: Assets::Load<RuntimeResources>("RuntimeResources") reads
// content/assets/RuntimeResources.json into the reflected struct once and keeps it until it is released or
// the engine goes. Each loaded asset has a slot, so GetRef gives a Ref<Asset<T>> that reads null after that.
// Bad content throws ContentError (file, field path, line and column of the value). Made by the engine, which
// is the ContentHost it reads through; the most recently made one still alive serves Assets::Load.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/content/Asset.h"
#include "platform/content/Reflection.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TypeInfo.h"

namespace sky {

class ContentHost;

class Assets {
 public:
  explicit Assets(ContentHost& host);
  ~Assets();
  Assets(const Assets&) = delete;
  Assets& operator=(const Assets&) = delete;

  // The most recently made Assets still alive (the current engine's).
  static Assets* Current();

  // The asset, loaded on first use. The reference is good until the asset is released.
  template <class T>
  T& Get(std::string_view name) {
    return Entry<T>(name).Value();
  }
  // A weak handle to the same asset (loaded on first use): null once it is released.
  template <class T>
  Ref<Asset<T>> GetRef(std::string_view name) {
    return Ref<Asset<T>>(&Entry<T>(name));
  }
  // The same through the current engine's assets.
  template <class T>
  static T& Load(std::string_view name) {
    return Current()->Get<T>(name);
  }

  std::filesystem::path PathOf(std::string_view name) const;
  // Frees every loaded asset of that name (any type); the next Get reads the file again.
  void Release(std::string_view name);
  void Clear() { cache_.clear(); }

 private:
  template <class T>
  Asset<T>& Entry(std::string_view name) {
    std::pair<std::string, TypeKey> key{std::string(name), TypeKeyOf<T>()};
    auto it = cache_.find(key);
    if (it != cache_.end()) return *static_cast<Asset<T>*>(it->second.get());
    auto asset = std::make_unique<Asset<T>>(key.first);
    LoadInto(StructInfoOf<T>(), &asset->Value(), name);
    Asset<T>& out = *asset;
    cache_.emplace(std::move(key), std::move(asset));
    return out;
  }
  void LoadInto(const StructInfo& info, void* object, std::string_view name);
  ContentHost& host_;
  std::map<std::pair<std::string, TypeKey>, std::unique_ptr<Object>> cache_;
};

}  // namespace sky
