// Calls bound in content, e.g. a button's click list: each names a target node, a component type on it, a
// public operation of that type and an optional constant argument. Resolved at load; a binding to an
// operation that does not exist fails the load. Widgets call Invoke() (or Invoke(value) to pass their
// own value, e.g. a toggle's state, to operations bound without a constant).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/content/Reflection.h"
#include "platform/scene/Ref.h"

namespace sky {

class Node;
struct TypeInfo;

struct BoundHandler {
  Ref<Node> node;
  const TypeInfo* type = nullptr;
  const OpInfo* op = nullptr;
  OpValue argument;  // monostate: none given
};

class HandlerList {
 public:
  void Invoke() const { Invoke(OpValue{}); }
  void Invoke(const OpValue& value) const;
  // Listeners added in code (not content); they get no argument.
  void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  std::vector<BoundHandler>& Bound() { return bound_; }
  const std::vector<BoundHandler>& Bound() const { return bound_; }
  size_t Count() const { return bound_.size() + listeners_.size(); }

 private:
  std::vector<BoundHandler> bound_;
  std::vector<std::function<void()>> listeners_;
};

}  // namespace sky
