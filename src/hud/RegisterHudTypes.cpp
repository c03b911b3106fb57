/*
 * Enters the level HUD's components in the type registry under literal names equal to their class
 * names.
 */
#include "hud/RegisterHudTypes.h"

#include "hud/AltitudeMeter.h"
#include "hud/DashMachanics.h"
#include "hud/HudFocus.h"
#include "hud/SpeedoMeter.h"
#include "hud/ToggleController.h"
#include "hud/UI_Manager.h"
#include "platform/scene/TypeRegistry.h"

namespace sky {

void RegisterHudTypes(TypeRegistry& registry) {
  registry.Register<UI_Manager>("UI_Manager");
  registry.Register<HudFocus>("HudFocus");
  registry.Register<AltitudeMeter>("AltitudeMeter");
  registry.Register<SpeedoMeter>("SpeedoMeter");
  // The spelling is part of the registered name, so it must match wherever the name is looked up.
  registry.Register<DashMachanics>("DashMachanics");
  registry.Register<ToggleController>("ToggleController");
}

}  // namespace sky
