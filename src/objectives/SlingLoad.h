// A load the cargo sling can carry. While the player's sling point hangs within reach over it (a few metres
// to the side, at most `reach` above the point where the spring takes hold), the helicopter's sling takes it
// as its cargo, so the HUD's cargo button hooks it; once out of reach again, and not hooked, the offer is
// withdrawn. A cargo the scene gave the sling is left alone. `hint` (a "press CARGO" label) is shown while it is
// within reach and not hooked. A CargoTarget marks it delivered, after which it is no longer offered. The load
// needs its own rigid body. In the sea or a lake (WaterLookup) it floats: lifted by how deep its base (the node's
// origin) lies under the surface, `kDraft` deep at rest, and slowed by the water, so it stays where it went in;
// a load afloat is never delivered.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"

namespace sky {

class CargoAttachment;

class SlingLoad : public Component {
 public:
  float reach = 10.0f;     // metres the sling point may hang above the load's hook
  float sideReach = 4.0f;  // metres the sling point may stand off to the side of it
  Ref<Node> hint;          // shown while the load is within reach and not hooked; may be empty

  static void Reflect(auto& r) {
    r.Field("reach", &SlingLoad::reach).Min(0.5);
    r.Field("sideReach", &SlingLoad::sideReach).Min(0.5);
    r.Field("hint", &SlingLoad::hint);
  }

  static constexpr float kDraft = 0.5f;        // metres the base sits under the surface, afloat at rest
  static constexpr float kMaxDepth = 1.5f;     // metres of depth past which the lift grows no more
  static constexpr float kWaterDrag = 4.0f;    // per second: velocity lost in the water
  static constexpr float kWaterTurnDrag = 3.0f;  // per second: spin lost in the water

  void OnFrame();
  void OnPhysicsStep();
  void OnDisabled();

  // Where the sling's spring takes hold of the load, in the world.
  Vec3 HookPoint() const;
  // Whether a sling point at `point` (world) is within reach of the hook.
  bool InReach(Vec3 point) const;
  // The player helicopter's sling, or null.
  CargoAttachment* PlayerSling() const;
  // The player's sling holds this load now.
  bool Hooked() const;
  bool Delivered() const { return delivered_; }
  // Its base was under the water at the last physics step.
  bool Afloat() const { return afloat_; }
  void MarkDelivered();
  // Called by a CargoTarget each frame while the load, let go, settles inside it: no offer (and no "press
  // CARGO" hint) for a load that is about to count.
  void HoldOffer();

 private:
  void Offer(CargoAttachment& sling, bool inReach);
  void ShowHint(bool shown);
  void Withdraw();  // takes back this load's own offer, unless it is hooked
  bool delivered_ = false;
  bool offered_ = false;  // the sling's cargo is this load because it offered itself
  bool afloat_ = false;
  double heldUntil_ = -1.0;  // game time until which a settling load makes no offer
};

}  // namespace sky
