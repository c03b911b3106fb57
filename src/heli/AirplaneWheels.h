// AirplaneWheels: readies the wheel collider of its node when first activated (no motor torque).
#pragma once

#include "platform/scene/Component.h"

namespace sky {

class WheelCollider;

class AirplaneWheels : public Component {
 public:
  static void Reflect(auto& r) { r.Op("InitWheel", &AirplaneWheels::InitWheel); }
  void OnFirstActivated();
  void InitWheel();

 private:
  WheelCollider* wheelCol = nullptr;
};

}  // namespace sky
