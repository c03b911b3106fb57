// The splash of something hitting water: each frame the node's lowest point (`depth` below its origin) is
// checked against the water under it; passing down through the surface at `minSpeed` or faster plays the sound
// "splash" where it went in. It splashes again only after coming back out (half a metre clear) and at most
// once in `minInterval` seconds, so a load bobbing at the surface or dragged through it does not rattle. On the
// helicopters and the sling's crates.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace sky {

class Engine;

// A one-shot "splash" heard at `where` (positional): a node of its own in the active scene, removed once the
// clip is over. Quietly nothing when the clip cannot be loaded (logged once).
void PlaySplashAt(Engine& engine, Vec3 where, float volume);

class WaterSplash : public Component {
 public:
  static constexpr float kRearm = 0.5f;  // metres above the surface that count as out of the water again

  float depth = 0.0f;        // = 0 m; how far below the node's origin it meets the water first
  float minSpeed = 2.0f;     // = 2 m/s; slower entries (sinking, wading) make no splash
  float minInterval = 1.0f;  // = 1 s of game time between two splashes
  float volume = 1.0f;       // = 1

  static void Reflect(auto& r) {
    r.Field("depth", &WaterSplash::depth);
    r.Field("minSpeed", &WaterSplash::minSpeed).Min(0);
    r.Field("minInterval", &WaterSplash::minInterval).Min(0);
    r.Field("volume", &WaterSplash::volume).Range(0, 1);
  }

  void OnEnabled();
  void OnFrame();

  int Splashes() const { return splashes_; }
  double LastSplashAt() const { return lastSplash_; }  // game time of the last splash

 private:
  bool known_ = false;      // lastY_ and out_ hold a reading
  bool out_ = true;         // out of the water (armed)
  float lastY_ = 0.0f;
  double lastSplash_ = -1e9;
  int splashes_ = 0;
};

}  // namespace sky
