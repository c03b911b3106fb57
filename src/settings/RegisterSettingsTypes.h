#pragma once

namespace sky {
class TypeRegistry;
// The settings panel.
void RegisterSettingsTypes(TypeRegistry& registry);
}  // namespace sky
