#include "heli/InitialFreeLookCameraPosition.h"

#include "platform/base/Log.h"
#include "platform/scene/Node.h"

namespace sky {

void InitialFreeLookCameraPosition::OnFirstActivated() {
  FreeLookCamera* cam = freeLookCamera.Get();
  Node* target = desiredLookAtPosition.Get();
  if (!cam || !target) {
    Log::Error("{}: the free-look camera or the desired look-at position is not set", GetNode().Path());
    return;
  }
  cam->SetLookAt(target);
  cam->ForcePosition(desiredCameraPosition);
}

}  // namespace sky
