/*
 * Pairs five input component classes with the names they are registered under in the TypeRegistry;
 * each string matches its class name exactly, so renaming a class along with its string changes
 * the registered name.
 */
#include "platform/input/InputTypes.h"

#include "platform/input/FirstUseHint.h"
#include "platform/input/TouchButtonControl.h"
#include "platform/input/TouchControlsAutoHide.h"
#include "platform/input/TouchControlsView.h"
#include "platform/input/TouchStickControl.h"
#include "platform/scene/TypeRegistry.h"

namespace sky {

void RegisterInputTypes(TypeRegistry& registry) {
  registry.Register<TouchStickControl>("TouchStickControl");
  registry.Register<TouchButtonControl>("TouchButtonControl");
  registry.Register<TouchControlsView>("TouchControlsView");
  registry.Register<TouchControlsAutoHide>("TouchControlsAutoHide");
  registry.Register<FirstUseHint>("FirstUseHint");
}

}  // namespace sky
