// Rides a TrackPath: each frame it moves `speed` metres per second of game time along the path and puts
// its node there, facing the direction of travel. Traffic aircraft on rails and camera dollies use it.
#pragma once

#include "platform/cameras/TrackPath.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace sky {

class TrackCart : public Component {
 public:
  Ref<TrackPath> path;       // = none; without a path the cart stands still
  float speed = 0.0f;        // = 0 metres per second; negative rides backwards
  float position = 0.0f;     // = 0 metres along the path; wraps on a looped path, clamps on an open one
  bool faceAlongPath = true; // = true; the node turns to the direction of travel

  static void Reflect(auto& r) {
    r.Field("path", &TrackCart::path);
    r.Field("speed", &TrackCart::speed);
    r.Field("position", &TrackCart::position);
    r.Field("faceAlongPath", &TrackCart::faceAlongPath);
  }

  void OnFirstActivated() { Place(); }
  void OnFrame();
  // Puts the node at `position` on the path now.
  void Place();
};

}  // namespace sky
