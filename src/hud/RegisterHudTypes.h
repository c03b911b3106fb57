// Registers the in-level HUD's components (called from the app's one list).
#pragma once

namespace sky {

class TypeRegistry;
void RegisterHudTypes(TypeRegistry& registry);

}  // namespace sky
