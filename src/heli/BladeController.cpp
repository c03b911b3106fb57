#include "heli/BladeController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/scene/Transform.h"

namespace sky {

void BladeController::SetBladeSpeed(float degreesPerSecond) {
  bladeSpeed = std::clamp(degreesPerSecond, kMinSpeed, kMaxSpeed);
}

// The local angles, not the world ones: the world angles would bake the helicopter's starting attitude
// into the rotor's local rotation.
void BladeController::OnFirstActivated() { Rotation = GetTransform().LocalEulerAngles(); }

void BladeController::RotateBlades() {
  float d = bladeSpeed * GetEngine().GetTime().DeltaTime();
  if (inverseRotation) d = -d;
  // fmod keeps the dividend's sign: an inverted rotor runs through 0 .. -360.
  rotateDegree = std::fmod(rotateDegree + d, 360.0f);
  Vec3 e = Rotation;
  switch (rotationAxis) {
    case Axis::z: e.z = rotateDegree; break;
    case Axis::y: e.y = rotateDegree; break;
    default: e.x = rotateDegree; break;
  }
  GetTransform().SetLocalEulerAngles(e);
}

}  // namespace sky
