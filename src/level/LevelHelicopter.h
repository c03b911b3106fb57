// What the level flow needs of the player's helicopter: whether it stands on the ground (and whether that is a
// landing or a wreck), the two ends of its rope, and the engine switch the HUD's toggle drives. The flight model (HeliMainEngine) implements it on the
// "Player"-tagged node; GameManager finds it there with FindInterface<LevelHelicopter>().
#pragma once

namespace sky {

class Node;

class LevelHelicopter {
 public:
  virtual ~LevelHelicopter() = default;
  virtual bool IsGrounded() const = 0;
  // A crashed helicopter never completes a level, wherever its wreck comes to rest.
  virtual bool HasCrashed() const { return false; }
  // Still fast enough, this close to the ground, that touching down may yet be a crash: not landed yet.
  virtual bool TouchdownMayCrash() const { return false; }
  virtual Node* RopeTop() const = 0;     // attachmentPoint_2, fixed on the helicopter
  virtual Node* RopeHook() const = 0;    // attachmentPoint, the lower end
  // The engine toggle: on starts the engine (and its sound), off stops it.
  virtual void SwitchEngine(bool on) = 0;
};

}  // namespace sky
