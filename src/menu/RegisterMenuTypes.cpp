#include "menu/RegisterMenuTypes.h"

#include "menu/MenuPannel.h"
#include "menu/MenueManager.h"
#include "panels/RegisterPanelTypes.h"
#include "platform/scene/TypeRegistry.h"

namespace sky {

void RegisterMenuTypes(TypeRegistry& registry) {
  RegisterPanelTypes(registry);
  registry.Register<MenueManager>("MenueManager");
  registry.Register<MenuPannel>("MenuPannel");
}

}  // namespace sky
