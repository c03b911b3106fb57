// The camera module's entry in the engine's explicit type list.
#pragma once

namespace sky {

class TypeRegistry;
void RegisterCameraTypes(TypeRegistry& registry);

}  // namespace sky
