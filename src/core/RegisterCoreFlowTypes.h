// Registers the scene and sound managers' component types under their content names.
#pragma once

namespace sky {
class TypeRegistry;
void RegisterCoreFlowTypes(TypeRegistry& types);
}  // namespace sky
