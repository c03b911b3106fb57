// Put on a panel: while the panel is shown the medium-rectangle ad takes the banner's place. Only once the
// menu has set the ads up in this run (the data handler's gameInit); before that it changes nothing.
#pragma once

#include "platform/scene/Component.h"

namespace sky {

class NativeAdController final : public Component {
 public:
  static void Reflect(auto&) {}
  void OnEnabled();
  void OnDisabled();
};

}  // namespace sky
