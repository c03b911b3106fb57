// What the flight model needs from the level controller: the crash explosion template and the failure
// sequence. A controller may implement it and link itself through LevelEventsLink; without one the link
// reaches the scene's GameManager through its reflected field and operation.
#pragma once

namespace sky {

class Template;

class ILevelEvents {
 public:
  virtual ~ILevelEvents() = default;
  // The template spawned at each rotor when the helicopter crashes; null: no explosion.
  virtual const Template* CrashExplosion() const = 0;
  // Ends the level as failed (3 s after a crash).
  virtual void LevelFailedSequence() = 0;
};

}  // namespace sky
