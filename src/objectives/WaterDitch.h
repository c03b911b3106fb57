// The helicopter ditching: once its lowest point (`depth` below the node's origin, the skids) is under the water
// that lies under it (WaterLookup: a water surface over lower ground), it has gone into the sea or a lake and
// crashes there whatever its speed (HeliMainEngine::Ditch: the crash sequence, the level's failure). Hovering
// low over the water, skids clear of it, is fine, and so is standing on something solid the water surrounds (its
// height ray finds a floor above the surface). A splash is heard as it goes in, unless the node's own
// WaterSplash has just played one. On the player helicopters, next to HeliMainEngine.
#pragma once

#include "platform/scene/Component.h"

namespace sky {

class WaterDitch : public Component {
 public:
  float depth = 0.0f;   // = 0 m; how far below the node's origin the helicopter meets the water first
  float volume = 1.0f;  // = 1, of the splash

  static void Reflect(auto& r) {
    r.Field("depth", &WaterDitch::depth);
    r.Field("volume", &WaterDitch::volume).Range(0, 1);
  }

  // After the frame's movement and WaterSplash's own check.
  void OnLateFrame();
};

}  // namespace sky
