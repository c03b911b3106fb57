#include "heli/CameraRigTargets.h"

#include "heli/InitialFreeLookCameraPosition.h"
#include "platform/base/Log.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/scene/Node.h"

namespace sky {

void CameraRigTargets::SetLookAt(Node* target) {
  // The starting placement looks at the same helicopter the level chose, unless the scene named another.
  if (auto* start = GetNode().Get<InitialFreeLookCameraPosition>(); start && !start->desiredLookAtPosition.Get())
    start->desiredLookAtPosition = target;
  if (auto* cam = GetNode().Get<VirtualCamera>()) {
    cam->SetLookAt(target);
  } else {
    Log::Warn("{}: no virtual camera to aim", GetNode().Path());
  }
}

void CameraRigTargets::SetFollow(Node* target) {
  if (auto* cam = GetNode().Get<VirtualCamera>()) {
    cam->SetFollow(target);
  } else {
    Log::Warn("{}: no virtual camera to aim", GetNode().Path());
  }
}

}  // namespace sky
