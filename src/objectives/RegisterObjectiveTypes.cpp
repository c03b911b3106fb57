/*
 * Sets the default link between the objectives and the level, then adds the objective components
 * to the type registry under string names. Each name is spelled exactly like its class. The
 * component headers are included because the registering templates work on the complete types,
 * while the factory is only stored here and runs later, when an engine's ObjectiveLinks first has
 * to make a world.
 */
#include "objectives/RegisterObjectiveTypes.h"

#include "objectives/AirplaneAI.h"
#include "objectives/CargoAttachment.h"
#include "objectives/CargoTarget.h"
#include "objectives/CheckPoints.h"
#include "objectives/CivilianJet.h"
#include "objectives/Civillian.h"
#include "objectives/FireFightTutorial.h"
#include "objectives/GameObjectiveWorld.h"
#include "objectives/ObjectiveWorld.h"
#include "objectives/PropellerSpin.h"
#include "objectives/LandingGearTutorial.h"
#include "objectives/HookOnGround.h"
#include "objectives/LineRendrerLine.h"
#include "objectives/SlingLoad.h"
#include "objectives/SpawnInArea.h"
#include "objectives/SpeedTutorial.h"
#include "objectives/SpraySplash.h"
#include "objectives/TakeOffTutorial.h"
#include "objectives/TreeExplosion.h"
#include "objectives/TutorialManager.h"
#include "objectives/TutorialStep.h"
#include "objectives/WaterDitch.h"
#include "objectives/WaterSplash.h"
#include "platform/scene/TypeRegistry.h"

namespace sky {

void RegisterObjectiveTypes(TypeRegistry& registry) {
  // Has to come before the first ObjectiveLinks::World() call: an engine asked earlier, with no
  // factory set, would already hold the inert world and keep it. The pointer is static, so engines
  // in the process share it, and a world put in with Install takes precedence.
  ObjectiveLinks::SetDefaultFactory(&MakeGameObjectiveWorld);
  registry.Register<AirplaneAI>("AirplaneAI");
  registry.Register<CargoAttachment>("CargoAttachment");
  registry.Register<CargoTarget>("CargoTarget");
  registry.Register<CheckPoints>("CheckPoints");
  registry.Register<CivilianJet>("CivilianJet");
  registry.Register<Civillian>("Civillian");
  registry.Register<LineRendrerLine>("LineRendrerLine");
  registry.Register<HookOnGround>("HookOnGround");
  registry.Register<PropellerSpin>("PropellerSpin");
  registry.Register<SlingLoad>("SlingLoad");
  registry.Register<SpawnInArea>("SpawnInArea");
  registry.Register<SpraySplash>("SpraySplash");
  registry.Register<TreeExplosion>("TreeExplosion");
  registry.Register<TutorialManager>("TutorialManager");
  registry.Register<WaterSplash>("WaterSplash");
  registry.Register<WaterDitch>("WaterDitch");
  registry.Register<TakeOffTutorial>("TakeOffTutorial");
  registry.Register<SpeedTutorial>("SpeedTutorial");
  registry.Register<LandingGearTutorial>("LandingGearTutorial");
  registry.Register<FireFightTutorial>("FireFightTutorial");
  registry.Register<TutorialStep>("TutorialStep");
}

}  // namespace sky
