// Registers the input module's component types (the on-screen touch controls) with the content loader.
// Called from the application's one list of types and by tests that load touch controls from content.
#pragma once

namespace sky {

class TypeRegistry;

void RegisterInputTypes(TypeRegistry& registry);

}  // namespace sky
