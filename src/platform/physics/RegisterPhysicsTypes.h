// Registers the physics component types under their content names (RigidBody, BoxCollider, ...).
// Called from the one explicit list of types, and by tests that load physics content.
#pragma once

namespace sky {

class TypeRegistry;
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace sky
