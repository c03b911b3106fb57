// What the objectives ask of the rest of the game: the level controller and mission, the HUD, the sound
// table and the helicopter's parts. Checkpoints, the rescue line and the cargo sling reach them only
// through this seam, so they can be tested against a recording test double, and the game links them to the
// real level flow in one place (GameObjectiveWorld).
#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/EngineSystem.h"

namespace sky {

class Engine;
class Node;

// HUD screens the objectives show and hide.
enum class HudScreen { Tutorial, FireFight, Progress, GamePlay };

class ObjectiveWorld {
 public:
  virtual ~ObjectiveWorld() = default;

  // Level controller and mission.
  virtual void CompleteLevel() = 0;               // the level controller's completion sequence
  virtual void SetWantedSpot(bool inside) = 0;    // the helicopter is inside the landing pad
  virtual bool LevelCompleted() const = 0;        // the completion sequence has run
  virtual bool LevelEnded() const = 0;            // completed or failed: the end owns the time scale now
  virtual Node* PlayerHeli() const = 0;           // the player's helicopter root, null before the start
  virtual void CollectStar(int stars) = 0;        // the level's mission counts a star
  virtual void AddRunBonus(int coins, float experience) = 0;  // credited with the level's rewards
  virtual int SelectedChapter() const = 0;
  virtual int SelectedLevel() const = 0;

  // HUD.
  virtual void SetHudShown(HudScreen screen, bool shown) = 0;
  virtual void SetProgressFilling(bool filling) = 0;  // while set, the HUD fills its progress bar
  virtual void GoHome() = 0;                          // the HUD's home button
  virtual void AddPickUp() = 0;                       // one more civilian aboard

  // Sound table.
  virtual void PlaySound(std::string_view name) = 0;

  // Helicopter parts. `HeliOf` is the helicopter whose collider sits on `node` (null when it is none).
  virtual Node* HeliOf(Node& node) const = 0;
  virtual Node* WaterOf(Node& heli) const = 0;  // the water-drop effect
  virtual Node* HookOf(Node& heli) const = 0;   // the rescue hook at the end of the line

  // Scene effects: the particle effect on a node, an animator trigger under a node.
  virtual void PlayEffect(Node& effect, bool play) = 0;
  virtual void FireAnimatorTrigger(Node& animated, std::string_view trigger) = 0;
};

// Holds the engine's ObjectiveWorld. Until one is installed, the first use makes one with the default
// factory (the game's link to the level flow, set by RegisterObjectiveTypes), or an inert world that
// answers "nothing there" when no factory is set.
class ObjectiveLinks : public EngineSystem {
 public:
  using Factory = std::unique_ptr<ObjectiveWorld> (*)(Engine&);

  explicit ObjectiveLinks(Engine& engine) : engine_(engine) {}
  ObjectiveWorld& World();
  void Install(std::unique_ptr<ObjectiveWorld> world) { world_ = std::move(world); }
  static void SetDefaultFactory(Factory factory) { defaultFactory_ = factory; }

 private:
  Engine& engine_;
  std::unique_ptr<ObjectiveWorld> world_;
  static inline Factory defaultFactory_ = nullptr;
};

}  // namespace sky
