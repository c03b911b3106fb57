#include "heli/InitialFreeLookCameraPosition.h"

#include <cmath>

#include "platform/base/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Transform.h"

namespace sky {

void InitialFreeLookCameraPosition::OnFirstActivated() {
  FreeLookCamera* cam = freeLookCamera.Get();
  Node* target = desiredLookAtPosition.Get();
  if (!cam || !target) {
    Log::Error("{}: the free-look camera or the desired look-at position is not set", GetNode().Path());
    return;
  }
  cam->SetLookAt(target);
  if (!relativeToHeading) {
    cam->ForcePosition(desiredCameraPosition);
    return;
  }
  // Only the heading turns the offset: a nose-down start must not tip the camera under the ground.
  const Transform& t = target->GetTransform();
  const Vec3 f = t.Forward();
  const float heading = (std::abs(f.x) > 1e-6f || std::abs(f.z) > 1e-6f) ? std::atan2(f.x, f.z) : 0.0f;
  const Quat turn = glm::angleAxis(heading, Vec3(0.0f, 1.0f, 0.0f));
  cam->ForcePosition(t.Position() + turn * desiredCameraPosition);
}

}  // namespace sky
