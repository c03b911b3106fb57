// A checkpoint volume: a box trigger volume whose kind (`setCheckPoint`) decides what entering and leaving
// it does for the player's helicopter (flags, race gates, stars, landing pads, balloons, camera shots,
// fire fighting, chases, the way home). Each may switch on the next checkpoint of its chain. Reacts in the
// physics phase's trigger hooks; its camera shots are timed sequences in game time.
#pragma once

#include <string>

#include "objectives/CheckPointType.h"
#include "platform/content/Reflection.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/time/Sequence.h"
#include "platform/time/Tween.h"

namespace sky {

class Collider;
class ObjectiveWorld;

template <>
struct EnumNames<CheckPointType> {
  static constexpr const char* names[] = {"Flag",      "Final",     "FinalLanded", "HotAirBalloon",
                                          "Star",      "CrashSite", "AirRace",     "FireAeria",
                                          "Action",    "FillAeria", "SpecialMission", "theChase"};
};

class CheckPoints : public Component {
 public:
  static constexpr int kBalloonCash = 30;          // bonus cash a balloon pays, credited with the level's reward
  static constexpr float kBalloonExperience = 50.0f;
  CheckPointType setCheckPoint = CheckPointType::Flag;  // kind of this checkpoint
  Ref<Node> ringA;                     // idle ring effect, stopped when a flag or race gate is passed
  Ref<Node> ringB;                     // pass effect, played when a flag or race gate is passed
  Ref<Node> HUD;                       // HUD element of this checkpoint, hidden on entry; may be empty
  Ref<Node> ai_Path;                   // kept for content; not read here
  Ref<Node> nextCheckPoint;            // next checkpoint of the chain, switched on at entry; may be empty
  Ref<Node> theBalloon;                // removed after the celebration
  Ref<VirtualCamera> celebrationCam;   // shot of the celebration and of the action shot
  Ref<Node> celebrationSequence;       // celebration effects
  Ref<Node> race;                      // switched on when a race gate is entered
  Ref<Node> raer_Jer;                  // kept for content; not read here
  Ref<VirtualCamera> racerCam;         // shot of the race intro
  bool hasTutorial = false;            // entering also shows `theTutorial`
  Ref<Node> theTutorial;               // tutorial panel to show
  Ref<Node> fire;                      // the fire a fill area sinks

  static void Reflect(auto& r) {
    r.Field("setCheckPoint", &CheckPoints::setCheckPoint);
    r.Field("ringA", &CheckPoints::ringA);
    r.Field("ringB", &CheckPoints::ringB);
    r.Field("HUD", &CheckPoints::HUD);
    r.Field("ai_Path", &CheckPoints::ai_Path);
    r.Field("nextCheckPoint", &CheckPoints::nextCheckPoint);
    r.Field("theBalloon", &CheckPoints::theBalloon);
    r.Field("celebrationCam", &CheckPoints::celebrationCam);
    r.Field("celebrationSequence", &CheckPoints::celebrationSequence);
    r.Field("race", &CheckPoints::race);
    r.Field("raer_Jer", &CheckPoints::raer_Jer);
    r.Field("racerCam", &CheckPoints::racerCam);
    r.Field("hasTutorial", &CheckPoints::hasTutorial);
    r.Field("theTutorial", &CheckPoints::theTutorial);
    r.Field("fire", &CheckPoints::fire);
    r.Op("FireOut", &CheckPoints::FireOut);
  }

  void OnWake();
  void OnFirstActivated();
  void OnEnterVolume(Collider& other);
  void OnLeaveVolume(Collider& other);

  Sequence RaceStart();
  Sequence CelebrationSequence();
  Sequence ActionSequence();
  // Sinks `fire` to a local height of −20 over 20 s from wherever it stands; a new call replaces the
  // running sink rather than fighting it.
  void FireOut();

  // The preference key of this star.
  std::string StarKey() const;

 private:
  void EnterByKind(Node& heliCollider, ObjectiveWorld& world);
  // Logs every clash of star names in this star's level (names share one flag key space).
  void CheckStarNamesOfLevel() const;
  void CloseVolume();
  // Slow motion for a camera shot, unless the level has ended (then the end owns the time scale).
  void SetShotTimeScale(float scale);

  Tween fireTween_;
  bool specialMissionDone_ = false;
};

}  // namespace sky
