// The objectives' entry in the engine's explicit type list.
#pragma once

namespace sky {

class TypeRegistry;
void RegisterObjectiveTypes(TypeRegistry& registry);

}  // namespace sky
