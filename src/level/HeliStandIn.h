// Stands in for the flight model on the test levels' helicopters until it is on the build: a "Player"
// helicopter whose grounded flag and engine switch tests set directly.
#pragma once

#include "level/LevelHelicopter.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"

namespace sky {

class HeliStandIn final : public Component, public LevelHelicopter {
 public:
  bool isGrounded = true;       // = true, as the flight model starts
  bool isEngine = false;
  Ref<Node> attachmentPoint;    // the rope's hook
  Ref<Node> attachmentPoint_2;  // the rope's fixed top

  bool IsGrounded() const override { return isGrounded; }
  Node* RopeTop() const override { return attachmentPoint_2.Get(); }
  Node* RopeHook() const override { return attachmentPoint.Get(); }
  void SwitchEngine(bool on) override { isEngine = on; }

  static void Reflect(auto& r) {
    r.Field("isGrounded", &HeliStandIn::isGrounded);
    r.Field("isEngine", &HeliStandIn::isEngine);
    r.Field("attachmentPoint", &HeliStandIn::attachmentPoint);
    r.Field("attachmentPoint_2", &HeliStandIn::attachmentPoint_2);
  }
};

}  // namespace sky
