/*
 * Registers the scene-flow, sound, splash and music components under the names given here, so
 * renaming a string affects whatever looks the type up by it.
 */
#include "core/RegisterCoreFlowTypes.h"

#include "core/CustomSceneManager.h"
#include "core/SceneMusic.h"
#include "core/SoundManager.h"
#include "core/SplashScreen.h"
#include "platform/scene/TypeRegistry.h"

namespace sky {

void RegisterCoreFlowTypes(TypeRegistry& types) {
  types.Register<CustomSceneManager>("CustomSceneManager");
  types.Register<SoundManager>("SoundManager");
  types.Register<SplashScreen>("SplashScreen");
  types.Register<SceneMusic>("SceneMusic");
}

}  // namespace sky
