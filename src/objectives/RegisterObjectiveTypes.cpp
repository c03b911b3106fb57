#include "objectives/RegisterObjectiveTypes.h"

#include "objectives/AirplaneAI.h"
#include "objectives/CivilianJet.h"
#include "objectives/FireFightTutorial.h"
#include "objectives/LandingGearTutorial.h"
#include "objectives/SpeedTutorial.h"
#include "objectives/TakeOffTutorial.h"
#include "objectives/TutorialManager.h"
#include "platform/scene/TypeRegistry.h"

namespace sky {

void RegisterObjectiveTypes(TypeRegistry& registry) {
  registry.Register<AirplaneAI>("AirplaneAI");
  registry.Register<CivilianJet>("CivilianJet");
  registry.Register<TutorialManager>("TutorialManager");
  registry.Register<TakeOffTutorial>("TakeOffTutorial");
  registry.Register<SpeedTutorial>("SpeedTutorial");
  registry.Register<LandingGearTutorial>("LandingGearTutorial");
  registry.Register<FireFightTutorial>("FireFightTutorial");
}

}  // namespace sky
