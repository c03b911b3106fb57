// What an OnContact hook receives: the touching pair seen from the receiving node's side, the relative
// velocity before the step and the contact points. Built by PhysicsSystem after each step; valid during the
// hook only.
#pragma once

#include <span>

#include "platform/physics/PhysicsTypes.h"

namespace sky {

class Collider;
class RigidBody;

struct Contact {
  Collider* collider = nullptr;   // the receiving side's collider
  Collider* other = nullptr;      // the collider it touches
  RigidBody* otherBody = nullptr; // the other collider's body, if any
  Vec3 relativeVelocity{0.0f};    // this side's velocity minus the other's, before the step
  bool first = false;             // the pair started touching this step
  std::span<const ContactPoint> points;  // normals point from the other side towards this one
};

}  // namespace sky
