// Registers the renderer's components with the engine's type registry (called from the app's one list).
#pragma once

namespace sky {

class TypeRegistry;
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace sky
