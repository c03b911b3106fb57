/*
 * Registers the camera components under the names by which the content loader finds them, so the
 * strings have to match the "type" values in scene and template files.
 */
#include "platform/cameras/RegisterCameraTypes.h"

#include "platform/cameras/CameraBrain.h"
#include "platform/cameras/FreeLookCamera.h"
#include "platform/cameras/TrackCart.h"
#include "platform/cameras/TrackPath.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/scene/TypeRegistry.h"

namespace sky {

void RegisterCameraTypes(TypeRegistry& registry) {
  registry.Register<VirtualCamera>("VirtualCamera");
  registry.Register<FreeLookCamera>("FreeLookCamera");
  registry.Register<CameraBrain>("CameraBrain");
  registry.Register<TrackPath>("TrackPath");
  registry.Register<TrackCart>("TrackCart");
}

}  // namespace sky
