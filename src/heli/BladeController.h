// BladeController: spins a rotor about one local axis at the speed the flight model writes through
// HeliMainEngine::EnginePower. Each frame (OnFrame) it advances the angle by speed x frame time.
#pragma once

#include <cstdint>

#include "platform/content/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace sky {

enum class Axis : int32_t { x = 0, y = 1, z = 2 };
template <>
struct EnumNames<Axis> {
  static constexpr const char* names[] = {"x", "y", "z"};
};

class BladeController : public Component {
 public:
  static constexpr float kMinSpeed = 1200.0f;  // degrees per second
  static constexpr float kMaxSpeed = 3000.0f;

  Axis rotationAxis = Axis::x;  // scene: the local axis the rotor spins about
  bool inverseRotation = false; // scene: spin the other way

  static void Reflect(auto& r) {
    r.Field("rotationAxis", &BladeController::rotationAxis);
    r.Field("inverseRotation", &BladeController::inverseRotation);
  }

  // Stored spin speed, degrees per second; writing clamps to 1200..3000.
  float BladeSpeed() const { return bladeSpeed; }
  void SetBladeSpeed(float degreesPerSecond);

  void OnFirstActivated();
  void OnFrame() { RotateBlades(); }
  void RotateBlades();

  Vec3 CapturedRotation() const { return Rotation; }
  float RotateDegree() const { return rotateDegree; }

 private:
  float bladeSpeed = 0.0f;
  Vec3 Rotation{0.0f};  // local Euler angles at first activation
  float rotateDegree = 0.0f;
};

}  // namespace sky
