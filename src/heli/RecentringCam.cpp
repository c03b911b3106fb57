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
    cam->xAxis.Set(oldCamPosX);
  }
}

}  // namespace sky
