/*
 * Enters the quality adjusters and the image effects in the type registry, each under a string
 * equal to its class name.
 */
#include "effects/RegisterEffectTypes.h"

#include "effects/BloomEffect.h"
#include "effects/Distortion.h"
#include "effects/GlitchEffect.h"
#include "effects/LenseDirt.h"
#include "effects/LookUpScript.h"
#include "effects/PostEffects.h"
#include "effects/RadialBlur.h"
#include "effects/TerrainQualitySettings.h"
#include "effects/TextureQualityAdjuster.h"
#include "platform/scene/TypeRegistry.h"

namespace sky {

void RegisterEffectTypes(TypeRegistry& registry) {
  // The names are written out by hand: renaming a class leaves its string as it was, and a new
  // effect is not registered here until it has a line.
  registry.Register<TextureQualityAdjuster>("TextureQualityAdjuster");
  registry.Register<TerrainQualitySettings>("TerrainQualitySettings");
  registry.Register<RadialBlur>("RadialBlur");
  registry.Register<BloomEffect>("BloomEffect");
  registry.Register<GlitchEffect>("GlitchEffect");
  registry.Register<LenseDirt>("LenseDirt");
  registry.Register<LookUpScript>("LookUpScript");
  registry.Register<PostEffects>("PostEffects");
  registry.Register<Distortion>("Distortion");
}

}  // namespace sky
