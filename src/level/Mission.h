// One level's mission inside the gameplay scene: where the helicopter starts, the briefing, the optional
// countdown, objects switched on and off, the optional opening cutscene, the rescue gate and the level's stars.
// Started by its Chapter (and again when the cutscene ends); its countdown runs in game time from its frame hook.
#pragma once

#include <string>
#include <vector>

#include "level/CountdownClock.h"
#include "platform/anim/TimelineDirector.h"
#include "platform/scene/Event.h"
#include "level/LevelRunOrder.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"

namespace sky {

class Node;

class Mission final : public Component {
 public:
  static constexpr int RunOrder = LevelRunOrder::kMission;
  static constexpr int kMaxStars = 3;
  static constexpr float kBriefingTimeScale = 0.2f;
  // The briefing's physics step, 0.02 x 0.2 x the time scale (0.0008 s): the briefing and a time-out run their
  // physics at this fine step on purpose.
  static constexpr float kBriefingPhysicsStep = 0.02f * 0.2f * kBriefingTimeScale;

  Ref<Node> startPosition;                  // where the helicopter is placed (position and rotation)
  bool startAirborn = false;                // the engine is switched on at start
  std::string breafingText;                 // text of the briefing screen
  int gainedStars = 0;                      // the level's stars: stored count at start, at most 3
  bool hasATimer = false;                   // the mission has a countdown
  float missionDuration = 0;                // seconds of game time
  bool stopTimer = false;                   // the countdown is paused
  bool hasTutorial = false;                 // the HUD shows theTutorial after the briefing
  Ref<Node> theTutorial;
  std::vector<Ref<Node>> thingsToDissable;  // switched off when the mission starts
  std::vector<Ref<Node>> thingsToEnable;    // switched on when the mission starts
  bool isRescue = false;                    // completion opens when enough civilians are aboard
  int objectiveCount = 0;                   // civilians to rescue
  Ref<Node> completeTrigger;                // the completion checkpoint, opened by the rescue goal
  int incrimentAmmount = 0;                 // per-second step of the HUD's progress bar
  Ref<TimelineDirector> _director;          // optional opening cutscene; null when the mission has none

  void OnFirstActivated();
  void OnFrame();
  void OnDisabled();

  // Puts the helicopter at the start and opens the briefing; (re)starts the countdown.
  void MissionStart();
  void CollectStar(int star);
  void StopMissionTimer() { stopTimer = true; }
  void ResumeMissionTimer() { stopTimer = false; }
  void MissionFailed();
  // The opening cutscene's director stopped.
  void OnCutsceneFinished();

  // Ends the countdown without a time-out (the level was completed).
  void StopCountdown() { clock_.Cancel(); }
  const CountdownClock& Countdown() const { return clock_; }

  static void Reflect(auto& r) {
    r.Field("startPosition", &Mission::startPosition);
    r.Field("startAirborn", &Mission::startAirborn);
    r.Field("breafingText", &Mission::breafingText);
    r.Field("gainedStars", &Mission::gainedStars).Range(0, kMaxStars);
    r.Field("hasATimer", &Mission::hasATimer);
    r.Field("missionDuration", &Mission::missionDuration).Min(0);
    r.Field("stopTimer", &Mission::stopTimer);
    r.Field("hasTutorial", &Mission::hasTutorial);
    r.Field("theTutorial", &Mission::theTutorial);
    r.Field("thingsToDissable", &Mission::thingsToDissable);
    r.Field("thingsToEnable", &Mission::thingsToEnable);
    r.Field("isRescue", &Mission::isRescue);
    r.Field("objectiveCount", &Mission::objectiveCount).Min(0);
    r.Field("completeTrigger", &Mission::completeTrigger);
    r.Field("incrimentAmmount", &Mission::incrimentAmmount);
    r.Field("_director", &Mission::_director);
    r.Op("MissionStart", &Mission::MissionStart);
    r.Op("CollectStar", &Mission::CollectStar);
    r.Op("StopMissionTimer", &Mission::StopMissionTimer);
    r.Op("ResumeMissionTimer", &Mission::ResumeMissionTimer);
    r.Op("MissionFailed", &Mission::MissionFailed);
    r.Op("OnCutsceneFinished", &Mission::OnCutsceneFinished);
  }

 private:
  void Take(CountdownClock::Step step);
  CountdownClock clock_;
  EventToken cutsceneStopped_;
};

}  // namespace sky
