// A stand-alone countdown for content that wants one without a Mission: the same countdown rules, shown on
// the HUD's timer text, failing the level when it runs out unpaused.
#pragma once

#include "level/CountdownClock.h"
#include "platform/scene/Component.h"

namespace sky {

class MissionTimer final : public Component {
 public:
  static constexpr float kTimeOutScale = 0.2f;

  float missionDuration = 300;  // = 300, seconds of game time
  bool stopTimer = false;       // the countdown is paused

  void OnFirstActivated();
  void OnFrame();
  void OnDisabled() { clock_.Cancel(); }

  void StopMissionTimer() { stopTimer = true; }
  void ResumeMissionTimer() { stopTimer = false; }
  void MissionFailed();
  const CountdownClock& Countdown() const { return clock_; }

  static void Reflect(auto& r) {
    r.Field("missionDuration", &MissionTimer::missionDuration).Min(0);
    r.Field("stopTimer", &MissionTimer::stopTimer);
    r.Op("StopMissionTimer", &MissionTimer::StopMissionTimer);
    r.Op("ResumeMissionTimer", &MissionTimer::ResumeMissionTimer);
    r.Op("MissionFailed", &MissionTimer::MissionFailed);
  }

 private:
  void Take(CountdownClock::Step step);
  CountdownClock clock_;
};

}  // namespace sky
