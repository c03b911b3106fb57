// BrownianMotionController: fades the noise wobble (NoiseMotion on the same node) of the helicopter model in
// and out. StartMotion and StopMotion are bound in the scene; the fades are game-time tweens.
#pragma once

#include "platform/scene/Component.h"

namespace sky {

class NoiseMotion;

class BrownianMotionController : public Component {
 public:
  static constexpr float kMotionFrequency = 0.2f;
  static constexpr float kFadeInSeconds = 3.0f;
  static constexpr float kFadeOutSeconds = 1.0f;

  static void Reflect(auto& r) {
    r.Op("StartMotion", &BrownianMotionController::StartMotion);
    r.Op("StopMotion", &BrownianMotionController::StopMotion);
    r.Op("Starting", &BrownianMotionController::Starting);
    r.Op("Stoping", &BrownianMotionController::Stoping);
  }

  void OnFirstActivated();
  void StartMotion();
  void StopMotion();
  void Starting(float value);
  void Stoping(float value);

 private:
  NoiseMotion* motionController = nullptr;
};

}  // namespace sky
