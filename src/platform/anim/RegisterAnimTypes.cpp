/*
 * Registers the two animation components under the string names by which the type registry knows
 * them.
 */
#include "platform/anim/RegisterAnimTypes.h"

#include "platform/anim/Animator.h"
#include "platform/anim/TimelineDirector.h"
#include "platform/scene/TypeRegistry.h"

namespace sky {

void RegisterAnimTypes(TypeRegistry& r) {
  r.Register<Animator>("Animator");
  r.Register<TimelineDirector>("TimelineDirector");
}

}  // namespace sky
