// The fire-fighting spray landing on water: on the helicopter's water-drop node, so it runs while the spray is
// on. Where the water falling from the node lands on the sea or a lake, the sound "splash" is heard there, once
// the first drops have had time to fall and then every `interval` seconds while the spray stays over the water;
// over land, or higher than `maxDrop` (the spray has blown to mist by then), it is silent.
#pragma once

#include "platform/scene/Component.h"

namespace sky {

class SpraySplash : public Component {
 public:
  float interval = 0.9f;  // = 0.9 s of game time between splashes
  float maxDrop = 120.0f; // = 120 m
  float volume = 0.8f;    // = 0.8

  static void Reflect(auto& r) {
    r.Field("interval", &SpraySplash::interval).Min(0.1);
    r.Field("maxDrop", &SpraySplash::maxDrop).Min(0);
    r.Field("volume", &SpraySplash::volume).Range(0, 1);
  }

  void OnEnabled();
  void OnFrame();

  int Splashes() const { return splashes_; }

 private:
  bool overWater_ = false;
  double nextSplash_ = 0;
  int splashes_ = 0;
};

}  // namespace sky
