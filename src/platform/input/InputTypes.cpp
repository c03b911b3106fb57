#include "platform/input/InputTypes.h"

#include "platform/input/TouchButtonControl.h"
#include "platform/input/TouchControlsView.h"
#include "platform/input/TouchStickControl.h"
#include "platform/scene/TypeRegistry.h"

namespace sky {

void RegisterInputTypes(TypeRegistry& registry) {
  registry.Register<TouchStickControl>("TouchStickControl");
  registry.Register<TouchButtonControl>("TouchButtonControl");
  registry.Register<TouchControlsView>("TouchControlsView");
}

}  // namespace sky
