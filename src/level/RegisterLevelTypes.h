// Registers the level flow's component types under their content names.
#pragma once

namespace sky {
class TypeRegistry;
void RegisterLevelTypes(TypeRegistry& types);
}  // namespace sky
