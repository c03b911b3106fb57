/*
 * Takes the node's pose as plain values, has SteerTowards work out the next pose and writes back
 * only what changed. An aircraft holding within the desired distance gets its own pose back, so
 * its transform isn't written.
 */
#include "objectives/AirplaneAI.h"

#include "objectives/AirplaneSteering.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/Transform.h"

namespace sky {

void AirplaneAI::OnFrame() {
  Node* t = target.Get();
  if (!t) return;
  Transform& own = GetTransform();
  const AirplanePose pose{own.Position(), own.Rotation()};
  const AirplanePose next = SteerTowards(pose, t->GetTransform().Position(),
                                         {speed, turnSpeed, desiredDistance, maxRollAngle},
                                         GetEngine().GetTime().DeltaTime());
  if (next.position != pose.position) own.SetPosition(next.position);
  if (next.rotation != pose.rotation) own.SetRotation(next.rotation);
}

}  // namespace sky
