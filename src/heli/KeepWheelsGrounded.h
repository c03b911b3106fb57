// KeepWheelsGrounded: a placeholder component of the helicopter models' wheels; it has no behaviour.
#pragma once

#include "platform/scene/Component.h"

namespace sky {

class KeepWheelsGrounded : public Component {
 public:
  static void Reflect(auto& /*r*/) {}
};

}  // namespace sky
