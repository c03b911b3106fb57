/*
 * Registers the settings panel with the type registry under the name "SettingsPanel".
 */
#include "settings/RegisterSettingsTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "settings/SettingsPanel.h"

namespace sky {

void RegisterSettingsTypes(TypeRegistry& registry) { registry.Register<SettingsPanel>("SettingsPanel"); }

}  // namespace sky
