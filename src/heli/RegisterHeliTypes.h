// Registers the helicopter component types (and the noise-motion component they use) under their content
// names. Called from the one explicit list of types, and by tests that load helicopter content.
#pragma once

namespace sky {

class TypeRegistry;
void RegisterHeliTypes(TypeRegistry& registry);

}  // namespace sky
