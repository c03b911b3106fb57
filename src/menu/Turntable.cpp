/*
 * Adds a yaw step each frame: 12 degrees per second over 0.5 s gives 6 degrees.
 */
#include "menu/Turntable.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"

namespace sky {

void Turntable::OnFrame() {
  const float step = degreesPerSecond * GetEngine().GetTime().DeltaTime();
  if (step != 0.0f) GetTransform().Rotate({0, step, 0}, true);
}

}  // namespace sky
