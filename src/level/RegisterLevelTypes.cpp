/*
 * Ties the level component classes to the string names by which the type registry knows them.
 */
#include "level/RegisterLevelTypes.h"

#include "level/Chapter.h"
#include "level/DataHandlerProgress.h"
#include "level/GameManager.h"
#include "level/Mission.h"
#include "level/MissionManager.h"
#include "level/MissionTimer.h"
#include "platform/scene/TypeRegistry.h"

namespace sky {

// The strings are separate from the class names: content naming a type depends on the string
// staying the same.
void RegisterLevelTypes(TypeRegistry& types) {
  types.Register<GameManager>("GameManager");
  types.Register<MissionManager>("MissionManager");
  types.Register<Chapter>("Chapter");
  types.Register<Mission>("Mission");
  types.Register<MissionTimer>("MissionTimer");
  types.Register<DataHandlerProgress>("DataHandlerProgress");
}

}  // namespace sky
