// The cargo sling, among the helicopter's children: the HUD's cargo button joins the cargo to the
// helicopter's rigid body with a spring joint from the sling point, and the next press lets it go. While
// attached the cargo is turned to the sling point's orientation each frame (by its spin, when it is a moving
// body). A level's loads (SlingLoad) hand themselves to the sling as its cargo while they are within reach
// under it.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"

namespace sky {

class CargoAttachment : public Component {
 public:
  static constexpr float kSpring = 700.0f;  // N/m
  static constexpr float kDamper = 200.0f;  // N/(m/s)
  static constexpr float kLoadAnchorHeight = 2.0f;  // m above the cargo's origin where the spring takes hold
  static constexpr float kTurnSeconds = 0.1f;       // a carried load turns to the sling point's heading this fast

  Ref<Node> cargo;            // = none; the cargo to carry (with its own rigid body)
  Ref<Node> attachmentPoint;  // = none; sling point, whose parent carries the helicopter's rigid body

  static void Reflect(auto& r) {
    r.Field("cargo", &CargoAttachment::cargo);
    r.Field("attachmentPoint", &CargoAttachment::attachmentPoint);
    r.Op("ToggleCargoAttachment", &CargoAttachment::ToggleCargoAttachment);
    r.Op("AttachCargo", &CargoAttachment::AttachCargo);
    r.Op("DetachCargo", &CargoAttachment::DetachCargo);
  }

  void OnFrame();

  void ToggleCargoAttachment();
  void AttachCargo();
  void DetachCargo();
  bool IsCargoAttached() const { return isCargoAttached_; }

 private:
  bool isCargoAttached_ = false;
};

}  // namespace sky
