// The helicopter cameras' entry in the engine's explicit type list.
#pragma once

namespace sky {

class TypeRegistry;
void RegisterHeliCameraTypes(TypeRegistry& registry);

}  // namespace sky
