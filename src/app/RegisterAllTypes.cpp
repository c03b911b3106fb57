#include "app/RegisterAllTypes.h"

#include "app/DemoComponents.h"
#include "platform/scene/TypeRegistry.h"

namespace sky {

void RegisterAllTypes(TypeRegistry& registry) {
  RegisterDemoTypes(registry);
  // One line per module, e.g. RegisterPhysicsTypes(registry);
}

}  // namespace sky
