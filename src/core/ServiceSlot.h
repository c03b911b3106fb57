// Where callers find the one live implementation of a service interface whose concrete class belongs to a
// later module (the advertising facade, the in-level HUD, the saved progress). The implementing component
// registers itself while enabled; Get() is null once that component is gone, so no stale pointer leaks out.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace sky {

template <class Interface>
class ServiceSlot {
 public:
  static Interface* Get() { return owner_.Get() ? impl_ : nullptr; }
  static void Set(Component& owner, Interface& impl) {
    owner_ = Ref<Component>(&owner);
    impl_ = &impl;
  }
  // Only the registered owner clears the slot, so a newcomer that lost the race cannot empty it.
  static void Clear(const Component& owner) {
    if (owner_.Get() == &owner) {
      owner_.Reset();
      impl_ = nullptr;
    }
  }

 private:
  static inline Ref<Component> owner_;
  static inline Interface* impl_ = nullptr;
};

}  // namespace sky
