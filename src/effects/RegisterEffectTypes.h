// Registers the quality adjusters and the camera image effects (called from the app's one list).
#pragma once

namespace sky {

class TypeRegistry;
void RegisterEffectTypes(TypeRegistry& registry);

}  // namespace sky
