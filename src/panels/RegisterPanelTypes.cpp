/*
 * Binds each panel component to the name it is registered under.
 */
#include "panels/RegisterPanelTypes.h"

#include "panels/BasePanel.h"
#include "panels/ButtonAnimation.h"
#include "panels/ButtonExtended.h"
#include "panels/PanelAnimation.h"
#include "panels/TweenAnimation.h"
#include "platform/scene/TypeRegistry.h"

namespace sky {

void RegisterPanelTypes(TypeRegistry& registry) {
  // BasePanel stands for the whole set: it is registered first, and finding it skips all the
  // others, so new types belong below this check.
  if (registry.Find("BasePanel")) return;
  registry.Register<BasePanel>("BasePanel");
  registry.Register<PanelAnimation>("PanelAnimation");
  registry.Register<ButtonAnimation>("ButtonAnimation");
  registry.Register<ButtonExtended>("ButtonExtended");
  registry.Register<TweenAnimation>("TweenAnimation");
}

}  // namespace sky
