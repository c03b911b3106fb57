// A stranded person waiting to be lifted: when the player's helicopter first enters the civilian's volume
// the person counts as aboard, and 5 s of game time later the helicopter's hook is lowered, the person
// hooked on and reeled up hanging under the hook, then removed. Enter/leave in the trigger hooks; the wait and the pull are
// sequences owned by the civilian.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/time/Sequence.h"

namespace sky {

class Collider;

class Civillian : public Component {
 public:
  bool isTriggerActivated = false;  // the wait is over and the pull is due
  Ref<Node> anim;                   // the person's animated node; found among the children when first activated
  Ref<Node> person;                 // the person model that is lifted (carries its own box collider)

  static void Reflect(auto& r) {
    r.Field("isTriggerActivated", &Civillian::isTriggerActivated);
    r.Field("anim", &Civillian::anim);
    r.Field("person", &Civillian::person);
  }

  void OnWake();
  void OnFirstActivated();
  void OnEnterVolume(Collider& other);
  void OnLeaveVolume(Collider& other);
  void OnFrame();

  // Where a lifted person hangs in the hook's space: under it, the hook above their head.
  static Vec3 HangUnderHook();

  Sequence TriggerStayTimer();
  Sequence PullLine();

 private:
  bool entered_ = false;
  bool pulled_ = false;
};

}  // namespace sky
