// Places the free-look camera for the start of a level: when first activated it gives the camera its
// look-at target and moves it to a starting position. It runs after the mission has placed the helicopter,
// so a heading-relative start lands behind whichever way the helicopter faces.
#pragma once

#include "platform/cameras/FreeLookCamera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

namespace sky {


class InitialFreeLookCameraPosition : public Component {
 public:
  Ref<FreeLookCamera> freeLookCamera;  // = none; the camera to place
  Ref<Node> desiredLookAtPosition;     // = none; its look-at target
  Vec3 desiredCameraPosition{0.0f};    // = (0, 0, 0) metres, world; its starting position
  // = false; when set, desiredCameraPosition is an offset from the look-at target, turned with its heading
  // (so (0, 5, -15) is behind and above it whichever way it faces)
  bool relativeToHeading = false;

  static void Reflect(auto& r) {
    r.Field("freeLookCamera", &InitialFreeLookCameraPosition::freeLookCamera);
    r.Field("desiredLookAtPosition", &InitialFreeLookCameraPosition::desiredLookAtPosition);
    r.Field("desiredCameraPosition", &InitialFreeLookCameraPosition::desiredCameraPosition);
    r.Field("relativeToHeading", &InitialFreeLookCameraPosition::relativeToHeading);
  }

  void OnFirstActivated();
};

}  // namespace sky
