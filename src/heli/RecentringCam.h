// Holds a free-look camera at its starting view: the axis values are captured when this wakes and written
// back each frame while `resetPosY` is set (what sets it is scene wiring). Once the camera follows a target,
// the horizontal value counts from the target's heading, so recentring swings the camera behind it.
#pragma once

#include "platform/cameras/FreeLookCamera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace sky {

class RecentringCam : public Component {
 public:
  Ref<FreeLookCamera> freeLookCamera;  // = none; the camera to recentre
  float resetDelay = 3.0f;             // = 3 seconds; kept for content, not read here
  bool resetPosY = false;              // = false; while set the camera is held at its starting axis values
  float oldCamPosY = 0.0f;             // vertical axis value captured at wake
  float oldCamPosX = 0.0f;             // horizontal axis value captured at wake (from the heading once followed)

  static void Reflect(auto& r) {
    r.Field("freeLookCamera", &RecentringCam::freeLookCamera);
    r.Field("resetDelay", &RecentringCam::resetDelay);
    r.Field("resetPosY", &RecentringCam::resetPosY);
    r.Field("oldCamPosY", &RecentringCam::oldCamPosY);
    r.Field("oldCamPosX", &RecentringCam::oldCamPosX);
    r.Op("SetResetPosY", &RecentringCam::SetResetPosY);
  }

  void OnWake();
  void OnFrame();
  void SetResetPosY(bool on) { resetPosY = on; }
};

}  // namespace sky
