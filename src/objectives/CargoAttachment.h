// The cargo sling, among the helicopter's children: the HUD's cargo button joins the cargo to the
// helicopter's rigid body with a spring joint, and the next press lets it go. While attached the cargo is
// turned to the sling point's orientation each frame.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"

namespace sky {

class CargoAttachment : public Component {
 public:
  static constexpr float kSpring = 700.0f;  // N/m
  static constexpr float kDamper = 200.0f;  // N/(m/s)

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
