/*
 * Ties each physics component class to the string name it is registered under, in a single call on
 * the registry it is given.
 */
#include "platform/physics/RegisterPhysicsTypes.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/SpringJoint.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/TypeRegistry.h"

namespace sky {

void RegisterPhysicsTypes(TypeRegistry& registry) {
  // The names are plain strings, separate from the class names: renaming a class leaves its string
  // as it was, while changing a string changes the name content has to use.
  registry.Register<RigidBody>("RigidBody");
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<SphereCollider>("SphereCollider");
  registry.Register<CapsuleCollider>("CapsuleCollider");
  registry.Register<MeshCollider>("MeshCollider");
  registry.Register<TerrainCollider>("TerrainCollider");
  registry.Register<SpringJoint>("SpringJoint");
  registry.Register<FixedJoint>("FixedJoint");
  registry.Register<WheelCollider>("WheelCollider");
}

}  // namespace sky
