// Turns its node slowly about the vertical axis on game time: the hangar's platform with the shown helicopter.
#pragma once

#include "platform/scene/Component.h"

namespace sky {

class Turntable final : public Component {
 public:
  float degreesPerSecond = 12.0f;  // = 12, positive turns counter-clockwise seen from above

  static void Reflect(auto& r) { r.Field("degreesPerSecond", &Turntable::degreesPerSecond); }

  void OnFrame();
};

}  // namespace sky
