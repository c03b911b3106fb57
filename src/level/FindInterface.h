// Finds the first live component of a node that implements interface I (the level's seams to the helicopter,
// cameras, rope and screen effect, whose concrete classes live in other modules).
#pragma once

#include "platform/scene/Node.h"

namespace sky {

template <class I>
I* FindInterface(const Node* node) {
  if (!node) return nullptr;
  for (const auto& c : node->Components())
    if (!c->IsDestroyed())
      if (auto* found = dynamic_cast<I*>(c.get())) return found;
  return nullptr;
}

template <class I>
I* FindInterfaceInChildren(const Node* node) {
  if (!node) return nullptr;
  if (I* found = FindInterface<I>(node)) return found;
  for (const Node* child : node->Children())
    if (I* found = FindInterfaceInChildren<I>(child)) return found;
  return nullptr;
}

}  // namespace sky
