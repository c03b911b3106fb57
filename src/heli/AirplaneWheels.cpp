/*
 * Looks up the node's wheel collider once and zeroes its motor torque; without a collider
 * InitWheel does nothing.
 */
#include "heli/AirplaneWheels.h"

#include "platform/physics/WheelCollider.h"
#include "platform/scene/Node.h"

namespace sky {

void AirplaneWheels::OnFirstActivated() {
  wheelCol = GetNode().Get<WheelCollider>();
  InitWheel();
}

void AirplaneWheels::InitWheel() {
  if (wheelCol) wheelCol->motorTorque = 0.0f;
}

}  // namespace sky
