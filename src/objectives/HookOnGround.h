// The drawn winch hook at the rescue line's end. It hangs from the line's end (its parent) except where the
// ground is nearer than the hook hangs (parked on a pad, landing): then it lies on the ground where the line
// meets it, and the line is drawn down to it. Only the drawing moves: the line's end itself, which the pulls
// tween, stays where it is, and the hook carries no collider, so nothing in flight or on the ground sees it.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"

namespace sky {

class HookOnGround : public Component {
 public:
  Ref<Node> top;          // the line's fixed top on the helicopter: the line runs from there to the hook
  float length = 0.77f;   // how far the hook hangs under its eye (its origin)
  float lying = 0.23f;    // its eye's height over the ground when it lies on its side (half its thickness, and some)
  int groundLayers = 1;   // layer mask of the ground it rests on (the helicopter's own height ray's)

  static void Reflect(auto& r) {
    r.Field("top", &HookOnGround::top);
    r.Field("length", &HookOnGround::length).Min(0);
    r.Field("lying", &HookOnGround::lying).Min(0);
    r.Field("groundLayers", &HookOnGround::groundLayers);
  }

  void OnLateFrame();
  // Hangs the hook or lays it on the ground for where the line's end is now; returns where the drawn line
  // ends (the hook's eye).
  Vec3 Settle();
  bool Resting() const { return resting_; }

 private:
  bool resting_ = false;
};

}  // namespace sky
