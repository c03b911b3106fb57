// Clips the widgets below its node to its rect (by scissor: the rect's bounding box on the screen), for
// panels whose contents slide in from outside. A ScrollView clips to its viewport without one.
#pragma once

#include "platform/scene/Component.h"

namespace sky {

class RectMask : public Component {
 public:
  static void Reflect(auto&) {}
};

}  // namespace sky
