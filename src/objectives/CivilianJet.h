// Marks an aircraft that rides a track: it only remembers the track cart it sits on (its own node's or a
// parent's), found when first activated. The cart does the riding.
#pragma once

#include "platform/cameras/TrackCart.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace sky {

class CivilianJet : public Component {
 public:
  Ref<TrackCart> cart;  // found on this node or a parent when first activated

  static void Reflect(auto& r) { r.Field("cart", &CivilianJet::cart); }

  void OnFirstActivated();
};

}  // namespace sky
