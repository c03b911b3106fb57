// One loaded data asset in its slot, held by Assets: a Ref<Asset<T>> reads null once the asset is released
// (Assets::Release or Clear) or its engine is gone, so a handle to a catalogue never dangles.
#pragma once

#include <string>
#include <utility>

#include "platform/scene/Object.h"

namespace sky {

template <class T>
class Asset final : public Object {
 public:
  explicit Asset(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  T& Value() { return value_; }
  const T& Value() const { return value_; }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }

 private:
  std::string name_;
  T value_{};
};

}  // namespace sky
