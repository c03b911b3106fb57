// The animation component types content may name: Animator and TimelineDirector. Called once from the app's
// type list and by tests.
#pragma once

namespace sky {

class TypeRegistry;
void RegisterAnimTypes(TypeRegistry& registry);

}  // namespace sky
