#pragma once

namespace sky {

class TypeRegistry;

// The main menu's components: menu controller, panel navigator, helicopter and level selection.
void RegisterMenuTypes(TypeRegistry& registry);

}  // namespace sky
