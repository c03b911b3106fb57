// How the flight model reaches the level controller (ILevelEvents) for the crash. A controller may link
// itself here when it wakes; otherwise the link looks for the live "GameManager" component and uses its
// reflected `crashExplosion` field and `LevelFailedSequence` operation, so this module needs none of the level
// module's code. The link holds a Ref to the linked component, so it reads as empty once that is gone.
#pragma once

#include <memory>

#include "heli/ILevelEvents.h"
#include "platform/scene/Component.h"
#include "platform/engine/EngineSystem.h"
#include "platform/scene/Ref.h"

namespace sky {

class Engine;

class LevelEventsLink : public EngineSystem {
 public:
  explicit LevelEventsLink(Engine& engine);
  ~LevelEventsLink() override;

  void Set(Component& owner, ILevelEvents& events);
  void Clear(const Component& owner);
  // The linked controller, else the scene's GameManager, else null.
  ILevelEvents* Get();

 private:
  class Reflected;
  Engine& engine_;
  Ref<Component> owner_;
  ILevelEvents* events_ = nullptr;
  std::unique_ptr<Reflected> reflected_;
};

}  // namespace sky
