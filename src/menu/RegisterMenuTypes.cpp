/*
 * Enters the main menu's component classes into the type registry passed in, each under a string
 * that matches its class name.
 */
#include "menu/RegisterMenuTypes.h"

#include "menu/ChapterButton.h"
#include "menu/HangarFraming.h"
#include "menu/HangarModel.h"
#include "menu/JetSelection.h"
#include "menu/JetSelectionButton.h"
#include "menu/LevelButton.h"
#include "menu/LevelSelection.h"
#include "menu/MenuFocus.h"
#include "menu/MenuPannel.h"
#include "menu/MenuPopup.h"
#include "menu/SwipeController.h"
#include "menu/SwipeJets.h"
#include "menu/Turntable.h"
#include "menu/MenueManager.h"
#include "panels/RegisterPanelTypes.h"
#include "platform/scene/TypeRegistry.h"

namespace sky {

void RegisterMenuTypes(TypeRegistry& registry) {
  // The panel types come in through their own function, so a caller gets both sets from this one
  // call.
  RegisterPanelTypes(registry);
  // The name is a separate literal, not derived from the class: renaming a class leaves its
  // registered name as it was until the string is edited too.
  registry.Register<MenueManager>("MenueManager");
  registry.Register<MenuPannel>("MenuPannel");
  registry.Register<LevelSelection>("LevelSelection");
  registry.Register<ChapterButton>("ChapterButton");
  registry.Register<LevelButton>("LevelButton");
  registry.Register<SwipeController>("SwipeController");
  registry.Register<JetSelection>("JetSelection");
  registry.Register<JetSelectionButton>("JetSelectionButton");
  registry.Register<SwipeJets>("SwipeJets");
  registry.Register<HangarModel>("HangarModel");
  registry.Register<HangarFraming>("HangarFraming");
  registry.Register<Turntable>("Turntable");
  registry.Register<MenuFocus>("MenuFocus");
  registry.Register<MenuPopup>("MenuPopup");
}

}  // namespace sky
