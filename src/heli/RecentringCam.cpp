#include "heli/RecentringCam.h"

namespace sky {

void RecentringCam::OnWake() {
  if (FreeLookCamera* cam = freeLookCamera.Get()) {
    oldCamPosY = cam->yAxis.value;
    oldCamPosX = cam->xAxis.value;
  }
}

void RecentringCam::OnFrame() {
  if (!resetPosY) return;
  if (FreeLookCamera* cam = freeLookCamera.Get()) {
    cam->yAxis.Set(oldCamPosY);
    // At wake the level has not placed the helicopter yet, so the captured angle is read as one from its
    // heading: a level whose helicopter faces away from world +Z still recentres behind it.
    cam->xAxis.Set(cam->TargetHeadingDegrees() + oldCamPosX);
  }
}

}  // namespace sky
