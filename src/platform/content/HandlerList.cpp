/*
 * Runs the calls bound in content first, in list order, then the listeners added in code, and
 * looks up each target component afresh on every invocation, so a binding holds only a node
 * reference between calls.
 */
#include "platform/content/HandlerList.h"

#include "platform/base/Log.h"
#include "platform/scene/Node.h"

namespace sky {

void HandlerList::Invoke(const OpValue& value) const {
  // Copies: a handler may change this list (or destroy its owner) while it runs.
  auto bound = bound_;
  auto listeners = listeners_;
  for (const BoundHandler& b : bound) {
    Node* n = b.node.Get();
    if (!n || !b.type || !b.op) continue;
    Component* target = nullptr;
    // Descriptors are compared by address and the first live match wins, so a second component of
    // the same type is not called.
    for (auto& c : n->Components())
      if (!c->IsDestroyed() && &c->Type() == b.type) { target = c.get(); break; }
    if (!target) {
      Log::Warn("bound call {}.{} found no {} on '{}'", b.type->name, b.op->name, b.type->name, n->Path());
      continue;
    }
    // A constant wins over the caller's value: a binding holding 5 still gets 5 when a toggle
    // passes true.
    const OpValue& arg = std::holds_alternative<std::monostate>(b.argument) ? value : b.argument;
    b.op->invoke(b.type->self(target), arg);
  }
  for (auto& fn : listeners) fn();
}

}  // namespace sky
