/*
 * Fills the engine's type registry by handing it to each module's register function in turn; it
 * keeps no state of its own.
 */
#include "app/RegisterAllTypes.h"

#include "ads/RegisterAdsTypes.h"
#include "app/DemoComponents.h"
#include "core/DataHandler.h"
#include "core/RegisterCoreFlowTypes.h"
#include "heli/RegisterHeliCameraTypes.h"
#include "heli/RegisterHeliTypes.h"
#include "level/RegisterLevelTypes.h"
#include "menu/RegisterMenuTypes.h"
#include "effects/RegisterEffectTypes.h"
#include "hud/RegisterHudTypes.h"
#include "objectives/RegisterObjectiveTypes.h"
#include "panels/RegisterRewardPanelTypes.h"
#include "platform/anim/RegisterAnimTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/cameras/RegisterCameraTypes.h"
#include "platform/input/InputTypes.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/RegisterUiTypes.h"
#include "settings/RegisterSettingsTypes.h"

namespace sky {

// main calls this once the engine exists and before it loads the first scene, because scene
// content refers to component types by name and they must be known by then. The replay types are
// not in this list: main registers them itself with a separate call straight afterwards. A new
// module needs both its header above and its call here.
void RegisterAllTypes(TypeRegistry& registry) {
  RegisterDemoTypes(registry);
  RegisterPhysicsTypes(registry);
  RegisterAudioTypes(registry);
  RegisterInputTypes(registry);
  RegisterHeliTypes(registry);
  RegisterCoreTypes(registry);
  RegisterCoreFlowTypes(registry);
  RegisterLevelTypes(registry);
  RegisterRenderTypes(registry);
  RegisterUiTypes(registry);
  RegisterAnimTypes(registry);
  RegisterCameraTypes(registry);
  RegisterHeliCameraTypes(registry);
  RegisterObjectiveTypes(registry);
  RegisterEffectTypes(registry);
  RegisterHudTypes(registry);
  RegisterMenuTypes(registry);
  RegisterSettingsTypes(registry);
  RegisterRewardPanelTypes(registry);
  RegisterAdsTypes(registry);
  // One line per module, e.g. RegisterPhysicsTypes(registry);
}

}  // namespace sky
