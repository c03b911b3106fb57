// A short scale bump on every click of the button on the same node: up to upScale over 0.1 s, back to 1
// over the next 0.1 s, on game time.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

namespace sky {

class Button;

class ButtonAnimation final : public Component {
 public:
  static constexpr float kStepTime = 0.1f;  // s up, then s back

  Ref<Button> btn;           // the button on this node, found when it wakes
  Vec3 upScale{1.1f, 1.1f, 1.0f};  // = (1.1, 1.1, 1)

  static void Reflect(auto& r) {
    r.Field("upScale", &ButtonAnimation::upScale);
    r.Op("Anim", &ButtonAnimation::Anim);
  }

  void OnWake();
  void Anim();
};

}  // namespace sky
