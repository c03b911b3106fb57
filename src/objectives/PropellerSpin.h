// Keeps a traffic plane's propeller turning. The rotor spin (BladeController on the same node) waits for a
// flight model to write its speed, and a traffic plane has none, so this writes it once when first activated.
#pragma once

#include "platform/scene/Component.h"

namespace sky {

class PropellerSpin : public Component {
 public:
  float speed = 2400.0f;  // = 2400 degrees per second, within the rotor's 1200..3000

  static void Reflect(auto& r) { r.Field("speed", &PropellerSpin::speed).Range(1200, 3000); }

  void OnFirstActivated();
};

}  // namespace sky
