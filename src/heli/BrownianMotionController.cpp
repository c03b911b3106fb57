/*
 * Tweens one value and writes it to both the position and rotation frequency of the node's noise,
 * every step going through Starting, which does nothing without a NoiseMotion.
 */
#include "heli/BrownianMotionController.h"

#include "platform/anim/NoiseMotion.h"
#include "platform/base/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/time/Tweens.h"

namespace sky {

void BrownianMotionController::OnFirstActivated() {
  motionController = GetNode().Get<NoiseMotion>();
  if (!motionController) {
    Log::Warn("BrownianMotionController on {}: no NoiseMotion on the same object", GetNode().Path());
    return;
  }
  // Zero is also where StartMotion begins its fade.
  motionController->positionFrequency = 0;
  motionController->rotationFrequency = 0;
}

void BrownianMotionController::StartMotion() {
  // The callback looks the component up through the Ref at each step, so a step that finds it gone
  // does nothing.
  Ref<BrownianMotionController> self(this);
  Tweens::Float(*this, 0.0f, kMotionFrequency, kFadeInSeconds, [self](float v) {
    if (auto* c = self.Get()) c->Starting(v);
  });
}

void BrownianMotionController::StopMotion() {
  // Fades from the frequency in force: stopped at 0.1 on the way to 0.2, it starts from 0.1
  // without a jump.
  float from = motionController ? motionController->positionFrequency : 0.0f;
  Ref<BrownianMotionController> self(this);
  Tweens::Float(*this, from, 0.0f, kFadeOutSeconds, [self](float v) {
    if (auto* c = self.Get()) c->Stoping(v);
  });
}

void BrownianMotionController::Starting(float value) {
  if (!motionController) return;
  motionController->positionFrequency = value;
  motionController->rotationFrequency = value;
}

void BrownianMotionController::Stoping(float value) { Starting(value); }

}  // namespace sky
