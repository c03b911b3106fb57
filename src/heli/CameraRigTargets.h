// Lets the level controller aim a camera rig: the look-at and follow targets it hands over go to the
// virtual camera (or free-look camera) on the same object. Put next to each camera the level points at
// the helicopter.
#pragma once

#include "level/CameraTargets.h"
#include "platform/scene/Component.h"

namespace sky {

class CameraRigTargets : public Component, public CameraTargets {
 public:
  static void Reflect(auto& /*r*/) {}
  void SetLookAt(Node* target) override;
  void SetFollow(Node* target) override;
  void PlaceAtStart() override;
};

}  // namespace sky
