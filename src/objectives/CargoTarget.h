// Where a slung load is to be set down: once `load` lies released (off the sling) and still inside this
// node's box volume for `settleSeconds`, it is delivered. Then, as a checkpoint's chain goes on: the sound
// "checkpoint", `HUD` hidden, the box closed, the load marked delivered and `nextCheckPoint` switched on.
// Checked each frame from the load's position, so a crate that is dropped, rolls or is set down again counts
// when it comes to rest inside; while it settles there it is not offered to the sling again.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"

namespace sky {

class CargoTarget : public Component {
 public:
  static constexpr float kStillSpeed = 0.5f;  // m/s under which the load counts as resting

  Ref<Node> load;            // the SlingLoad to deliver here
  Ref<Node> nextCheckPoint;  // switched on at delivery; may be empty
  Ref<Node> HUD;             // marker hidden at delivery; may be empty
  float settleSeconds = 1.0f;

  static void Reflect(auto& r) {
    r.Field("load", &CargoTarget::load);
    r.Field("nextCheckPoint", &CargoTarget::nextCheckPoint);
    r.Field("HUD", &CargoTarget::HUD);
    r.Field("settleSeconds", &CargoTarget::settleSeconds).Min(0);
  }

  void OnFirstActivated();
  void OnFrame();

  // Whether a world point lies inside the box volume (over its whole height).
  bool Contains(Vec3 point) const;
  // The middle of the box's floor, in the world: where the load is to be set down.
  Vec3 DropPoint() const;
  bool Delivered() const { return delivered_; }

 private:
  void Deliver();
  bool delivered_ = false;
  float still_ = 0.0f;
};

}  // namespace sky
