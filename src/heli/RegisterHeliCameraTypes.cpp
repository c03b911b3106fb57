/*
 * Ties the helicopter camera component classes to the names the type registry knows them by. Each
 * name is a literal equal to its class name, so renaming a class does not change it.
 */
#include "heli/RegisterHeliCameraTypes.h"

#include "heli/CamSwitcher.h"
#include "heli/CameraRigTargets.h"
#include "heli/FollowPlayer.h"
#include "heli/FreelookCamera.h"
#include "heli/InitialFreeLookCameraPosition.h"
#include "heli/LimitedTouchControl.h"
#include "heli/RecentringCam.h"
#include "platform/scene/TypeRegistry.h"

namespace sky {

void RegisterHeliCameraTypes(TypeRegistry& registry) {
  registry.Register<CamSwitcher>("CamSwitcher");
  registry.Register<CameraRigTargets>("CameraRigTargets");
  registry.Register<FollowPlayer>("FollowPlayer");
  // The heli module's own type, distinct from the platform's FreeLookCamera, which differs only in
  // case.
  registry.Register<FreelookCamera>("FreelookCamera");
  registry.Register<InitialFreeLookCameraPosition>("InitialFreeLookCameraPosition");
  registry.Register<LimitedTouchControl>("LimitedTouchControl");
  registry.Register<RecentringCam>("RecentringCam");
}

}  // namespace sky
