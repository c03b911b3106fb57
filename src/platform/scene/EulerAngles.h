// The game's Euler convention: x pitch, y yaw, z roll, in degrees; roll about Z first, then pitch about X,
// then yaw about Y (q = qYaw * qPitch * qRoll). Yaw 0 faces +Z. Read back, each angle lies in 0..360.
// GLM's own Euler helpers use another order, so Transform and the content loader use these.
#pragma once

#include "platform/scene/Math.h"

namespace sky {

Quat QuatFromEuler(Vec3 degrees);
Vec3 EulerFromQuat(Quat q);
// Wraps an angle into 0..360.
float WrapDegrees(float degrees);
// A rotation that looks along `forward` with `up` as near to up as it can be.
Quat LookRotation(Vec3 forward, Vec3 up = {0, 1, 0});

}  // namespace sky
