// The engine-wide link from the flight model to the level controller (ILevelEvents). The controller sets it
// when it wakes; the link holds a Ref to the controller's component, so it reads as empty once that is gone.
#pragma once

#include "heli/ILevelEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/EngineSystem.h"
#include "platform/scene/Ref.h"

namespace sky {

class LevelEventsLink : public EngineSystem {
 public:
  void Set(Component& owner, ILevelEvents& events) {
    owner_ = Ref<Component>(&owner);
    events_ = &events;
  }
  void Clear(const Component& owner) {
    if (owner_.Get() == &owner) owner_.Reset(), events_ = nullptr;
  }
  ILevelEvents* Get() const { return owner_.Get() ? events_ : nullptr; }

 private:
  Ref<Component> owner_;
  ILevelEvents* events_ = nullptr;
};

}  // namespace sky
