/*
 * Pairs each of the renderer's eight component classes with a name string, spelled the same as the
 * class, in the registry it is given.
 */
#include "platform/render/RenderTypes.h"

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/render/TerrainRenderer.h"
#include "platform/render/WaterSurface.h"
#include "platform/scene/TypeRegistry.h"

namespace sky {

// Register is a template instantiated here per class, so a new component needs its header included
// above and its own line below.
void RegisterRenderTypes(TypeRegistry& registry) {
  registry.Register<Camera>("Camera");
  registry.Register<Light>("Light");
  registry.Register<RenderEnvironment>("RenderEnvironment");
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<TerrainRenderer>("TerrainRenderer");
  registry.Register<LineRenderer>("LineRenderer");
  registry.Register<ParticleSystem>("ParticleSystem");
  registry.Register<WaterSurface>("WaterSurface");
}

}  // namespace sky
