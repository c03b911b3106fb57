// Flies the live level as a player would: reads which objectives of the level's mission are open right now
// (checkpoints switched on by their chain, civilians still waiting) and steers the player's helicopter to the
// next one through the flight autopilot (the four axes and the engine toggle) and the HUD's buttons. Knows
// each kind: gates and flags are flown through, stars and balloons reached, fire and chase areas held until
// the bar is full (a moving chase area followed, leading it; a fire area that sank away with its fire left for
// the next), civilians hovered over until the line has lifted them, pads landed on, slung loads hooked,
// carried gently to their drop target and released there. Nothing here is written for one level.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

namespace sky {

class Autopilot;
class CargoAttachment;
class CargoTarget;
class Engine;
class HeliMainEngine;
class Node;
class SlingLoad;

class ObjectivePilot {
 public:
  using Say = std::function<void(const std::string&)>;
  ObjectivePilot(Engine& engine, Say say) : engine_(engine), say_(std::move(say)) {}

  // One look at the level per frame, after the frame ran; queues the autopilot's next commands.
  void Step();
  // The level completed: the objective being flown to was its last one.
  void LevelCompleted();
  // Objectives reached so far (checkpoints passed, civilians aboard).
  int Reached() const { return reached_; }
  // Seconds of game time since the last objective was reached (or the flight began).
  double SinceProgress() const;
  // What the pilot is after now, for messages ("Flag1 (Flag)"), or empty.
  const std::string& Goal() const { return goalText_; }

 private:
  enum class Action { None, Pass, Land, Hold, Rescue, Hook, Carry };
  struct Target {
    Node* node = nullptr;
    Action action = Action::None;
    Vec3 point{0.0f};
    std::string text;
  };
  Target NextGoal(Node& mission, Vec3 at);
  void Issue(Autopilot& pilot, const Target& goal);
  // The cargo sling: the open loads and drop targets as goals, and each frame's look at the hook or the drop.
  bool SlingGoals(Node& mission, CargoAttachment* sling, const std::function<void(Target, int)>& consider);
  void IssueSling(Autopilot& pilot, const Target& goal, HeliMainEngine& heli);
  void StepSling(Autopilot& pilot, HeliMainEngine& heli, CargoAttachment& sling);
  // The goal's velocity, measured from frame to frame (zero for a goal that stands still).
  void TrackGoal(Vec3 point);
  // Follows a moving area: aims ahead of it on its track, so the approach rides along in its middle.
  void Chase(Autopilot& pilot);
  void EndChase(Autopilot& pilot);
  // A fill area that has sunk (with its fire) below the height the helicopter can hold over the ground.
  bool OutOfReach(Autopilot& pilot, Node& area, Vec3 at) const;
  void Reach(const std::string& what);
  void TapHud(const char* path);

  Engine& engine_;
  Say say_;
  bool tookOff_ = false;
  Ref<Node> goal_;              // the objective being flown to
  Action action_ = Action::None;
  Vec3 issuedAt_{0.0f};         // where the goal stood when its commands were queued
  bool sprayed_ = false;
  double lastCargoTap_ = -1e9;  // game time of the last press of the cargo button
  float hang_ = 0.0f;           // metres the carried load hangs under the helicopter's origin
  float cruise_ = -1.0f, clearance_ = -1.0f;  // the autopilot's own settings, put back after the sling
  std::string goalText_;
  std::set<const Node*> passed_;  // open-kind checkpoints already entered (they stay switched on)
  Vec3 goalLast_{0.0f};           // where the goal stood last frame, and when
  double goalLastTime_ = -1.0;
  Vec3 goalVelocity_{0.0f};
  Vec3 chaseAim_{0.0f};           // the point the chase flies through now
  std::set<const Node*> rescued_;
  int reached_ = 0;
  double lastProgress_ = -1.0;
};

}  // namespace sky
