// The altimeter on the gameplay screen: the player helicopter's height above ground (above the water's surface
// where there is water under it) as a read-out, and a needle that turns with the change of height (it rests
// while the height is steady). Runs each frame; frames without a player helicopter leave it as it is.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace sky {

class AltitudeMeter final : public Component {
 public:
  float rotationSpeed = 100;
  Ref<UiRect> arrow;       // optional
  Ref<Text> altitudeTxt;   // optional
  float currentAltitude = 0;
  float previousAltitude = 0;
  float rotationAngle = 0;

  static void Reflect(auto& r) {
    r.Field("rotationSpeed", &AltitudeMeter::rotationSpeed);
    r.Field("arrow", &AltitudeMeter::arrow);
    r.Field("altitudeTxt", &AltitudeMeter::altitudeTxt);
    r.Field("currentAltitude", &AltitudeMeter::currentAltitude);
    r.Field("previousAltitude", &AltitudeMeter::previousAltitude);
    r.Field("rotationAngle", &AltitudeMeter::rotationAngle);
  }

  void OnFrame();
};

}  // namespace sky
