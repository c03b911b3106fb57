// The speedometer on the gameplay screen: the player helicopter's speed × 3 as a read-out and a needle between
// two stops by the raw speed. Runs each frame; frames without a player helicopter leave it as it is.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace sky {

class SpeedoMeter final : public Component {
 public:
  float maxSpeed = 0;            // scene; not above 0 reads full scale
  float minSpeedArrowAngle = 0;  // degrees at speed 0
  float maxSpeedArrowAngle = 0;  // degrees at maxSpeed and above
  Ref<Text> speedLabel;          // optional
  Ref<UiRect> arrow;             // optional
  float speed = 0;

  static void Reflect(auto& r) {
    r.Field("maxSpeed", &SpeedoMeter::maxSpeed);
    r.Field("minSpeedArrowAngle", &SpeedoMeter::minSpeedArrowAngle);
    r.Field("maxSpeedArrowAngle", &SpeedoMeter::maxSpeedArrowAngle);
    r.Field("speedLabel", &SpeedoMeter::speedLabel);
    r.Field("arrow", &SpeedoMeter::arrow);
    r.Field("speed", &SpeedoMeter::speed);
  }

  void OnFrame();
};

}  // namespace sky
