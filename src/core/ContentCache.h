// Loads one data asset by name into a shared copy tied to the engine that loaded it, so a release or a new
// engine (tests) never leaves a caller with a dangling catalogue. Used by RuntimeResources and Statics.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/content/Assets.h"
#include "platform/content/ContentError.h"
#include "platform/engine/Engine.h"

namespace sky {

template <class T>
class ContentCache {
 public:
  std::shared_ptr<const T> Get(std::string_view assetName, std::string_view missingError) {
    Engine* engine = Engine::Current();
    // A new engine may reuse an old one's address; its content folder tells them apart where it matters.
    if (value_ && engine == engine_ && engine != nullptr && engine->ContentDir() == contentDir_) return value_;
    value_.reset();
    engine_ = engine;
    contentDir_ = engine ? engine->ContentDir() : std::filesystem::path();
    if (engine != nullptr) {
      try {
        value_ = std::make_shared<const T>(engine->GetAssets().Get<T>(assetName));
      } catch (const ContentError& e) {
        Log::Error("{}", e.what());
      }
    }
    if (!value_) Log::Error("{}", missingError);
    return value_;
  }
  void Release() { value_.reset(); }

 private:
  std::shared_ptr<const T> value_;
  Engine* engine_ = nullptr;
  std::filesystem::path contentDir_;
};

}  // namespace sky
