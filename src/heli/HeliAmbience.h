// The sounds around a helicopter besides its engine loop (whose pitch the flight model sets from the power):
// the turbine spooling up when the engine is switched on, the wind past the cabin rising with speed, and the
// rotor wash roaring when the helicopter hovers low with the engine on. Volumes and pitch follow the flight
// model's state each frame; the loops are started once and sit at volume 0 when not heard. The rescue winch
// runs while the line between the helicopter's two line points pays out or reels in (pitched a little lower
// paying out), and stops once the line has held its length for a moment.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace sky {

class HeliMainEngine;

class HeliAmbience final : public Component {
 public:
  Ref<HeliMainEngine> heli;    // empty: the flight model on this node
  Ref<AudioSource> engineStart;  // one shot when the engine is switched on
  Ref<AudioSource> wind;         // loop
  Ref<AudioSource> wash;         // loop
  Ref<AudioSource> winch;        // loop, played while the rescue line's length changes
  float windFullSpeed = 30.0f;   // m/s where the wind is at its loudest
  float windVolume = 0.6f;       // loudest wind
  float washHeight = 15.0f;      // metres above ground where the wash fades out
  float washVolume = 0.7f;       // loudest wash, on the ground at full power

  static void Reflect(auto& r) {
    r.Field("heli", &HeliAmbience::heli);
    r.Field("engineStart", &HeliAmbience::engineStart);
    r.Field("wind", &HeliAmbience::wind);
    r.Field("wash", &HeliAmbience::wash);
    r.Field("winch", &HeliAmbience::winch);
    r.Field("windFullSpeed", &HeliAmbience::windFullSpeed).Min(0.1);
    r.Field("windVolume", &HeliAmbience::windVolume).Range(0, 1);
    r.Field("washHeight", &HeliAmbience::washHeight).Min(0.1);
    r.Field("washVolume", &HeliAmbience::washVolume).Range(0, 1);
  }

  void OnFrame();
  void OnDisabled();

  // The loudness of each loop for a flight state (0..1 of the volumes above); also used by tests.
  float WindLevel(float speed) const;
  float WashLevel(bool engineOn, float heightAboveGround, float power) const;

  // The line moves when its length changes faster than this; the winch keeps running over shorter stills so a
  // tween's easing does not make it stutter.
  static constexpr float kWinchMoving = 0.15f;   // m/s
  static constexpr float kWinchHold = 0.25f;     // seconds of game time

 private:
  HeliMainEngine* Target();
  void RunWinch(HeliMainEngine& h);
  bool engineWasOn_ = false;
  float lineLength_ = -1.0f;  // last frame's; below 0 before the first
  double lineMovedAt_ = -1e9;
};

}  // namespace sky
