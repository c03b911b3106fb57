// Places the free-look camera for the start of a level: when first activated it gives the camera its
// look-at target and moves it to a starting position.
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

  static void Reflect(auto& r) {
    r.Field("freeLookCamera", &InitialFreeLookCameraPosition::freeLookCamera);
    r.Field("desiredLookAtPosition", &InitialFreeLookCameraPosition::desiredLookAtPosition);
    r.Field("desiredCameraPosition", &InitialFreeLookCameraPosition::desiredCameraPosition);
  }

  void OnFirstActivated();
};

}  // namespace sky
