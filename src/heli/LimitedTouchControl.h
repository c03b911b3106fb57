// Touch look: each frame, the first finger's movement turns the free-look camera while that finger is
// inside a region of the screen (given in fractions of the screen size, origin bottom-left). A second
// finger never turns it.
#pragma once

#include "platform/cameras/FreeLookCamera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

namespace sky {

class LimitedTouchControl : public Component {
 public:
  Ref<FreeLookCamera> freeLookCam;       // = none; the camera turned by touch
  Vec4 touchArea{0.0f, 0.0f, 100.0f, 100.0f};  // = (0, 0, 100, 100): x, y, width, height in screen fractions
  float sensitivityX = 0.1f;             // = 0.1 horizontal axis change per pixel of finger movement
  float sensitivityY = 0.1f;             // = 0.1 vertical axis change per pixel of finger movement

  static void Reflect(auto& r) {
    r.Field("freeLookCam", &LimitedTouchControl::freeLookCam);
    r.Field("touchArea", &LimitedTouchControl::touchArea);
    r.Field("sensitivityX", &LimitedTouchControl::sensitivityX);
    r.Field("sensitivityY", &LimitedTouchControl::sensitivityY);
  }

  void OnFrame();
};

}  // namespace sky
