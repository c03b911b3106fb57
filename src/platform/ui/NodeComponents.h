// Visiting a node's components of one type without building a list: the layout, draw and hit-test walks and
// the opacity-group queries run over every widget every frame, so they must not allocate.
#pragma once

#include "platform/scene/Node.h"

namespace sky {

// Calls `visit(T&)` for each live component of `node` that is a T; stops early when `visit` returns false.
template <class T, class F>
void ForEachComponent(const Node& node, F&& visit) {
  for (const auto& c : node.Components()) {
    if (c->IsDestroyed()) continue;
    if (T* t = dynamic_cast<T*>(c.get())) {
      if constexpr (std::is_same_v<decltype(visit(*t)), bool>) {
        if (!visit(*t)) return;
      } else {
        visit(*t);
      }
    }
  }
}

}  // namespace sky
