/*
 * Enters the flight, ambience, blade, wheel and autopilot components in the type registry, each
 * under a literal name that a class rename leaves unchanged.
 */
#include "heli/RegisterHeliTypes.h"

#include "heli/AirplaneWheels.h"
#include "heli/Autopilot.h"
#include "heli/BladeController.h"
#include "heli/BrownianMotionController.h"
#include "heli/HeliAmbience.h"
#include "heli/HeliMainEngine.h"
#include "heli/KeepWheelsGrounded.h"
#include "platform/anim/NoiseMotion.h"
#include "platform/scene/TypeRegistry.h"

namespace sky {

void RegisterHeliTypes(TypeRegistry& registry) {
  registry.Register<HeliMainEngine>("HeliMainEngine");
  registry.Register<HeliAmbience>("HeliAmbience");
  registry.Register<BladeController>("BladeController");
  registry.Register<BrownianMotionController>("BrownianMotionController");
  registry.Register<AirplaneWheels>("AirplaneWheels");
  // Has no fields or behaviour; the entry only makes the name known to the registry.
  registry.Register<KeepWheelsGrounded>("KeepWheelsGrounded");
  registry.Register<Autopilot>("Autopilot");
  // A platform animation component, not one of the heli module's own.
  registry.Register<NoiseMotion>("NoiseMotion");
}

}  // namespace sky
