/*
 * Draws blur and grey-out in one pass chosen by the tap count, and offers the chain two other
 * ways: riding on another pass when no blur is left, or merged drawing with the effects that
 * follow.
 */
#include "effects/RadialBlur.h"

#include <algorithm>

#include "effects/MergedChain.h"

namespace sky {
namespace {
const std::string samplesProperty = "_Samples";
const std::string blurProperty = "_EffectAmount";
const std::string grayProperty = "_EffectGrayAmount";
}  // namespace

const render::EffectMaterial& RadialBlur::Material() {
  // Comes before the setters, since a replaced material starts without their values.
  if (material_.Shader() != blurMaterial) material_ = render::EffectMaterial(blurMaterial);
  material_.SetFloat(grayProperty, grayAmount);
  material_.SetFloat(blurProperty, blurAmount);
  material_.SetInt(samplesProperty, sampleAmount);
  return material_;
}

int RadialBlur::Taps(float blurAmount, int samples) {
  // With a blur amount of 0.1, 40 samples give 32 and 0 give 1.
  return blurAmount > 0 ? std::clamp(samples, 1, 32) : 1;
}

const render::EffectMaterial* RadialBlur::Fold(render::FoldedEffect::Kind& kind) {
  // Several taps read other pixels, which a colour fold cannot do: 0.1 with 4 samples keeps its
  // own pass.
  if (blurMaterial.empty() || Taps(blurAmount, sampleAmount) > 1) return nullptr;
  kind = render::FoldedEffect::Kind::Colour;
  return &Material();
}

size_t RadialBlur::Merges(std::span<render::PostEffect* const> next) { return MergedChain::Plan(*this, next); }

void RadialBlur::RenderMerged(render::PostContext& context, std::span<render::PostEffect* const> merged,
                              const render::RenderTarget& source, render::RenderTarget& destination) {
  MergedChain::Render(*this, merged, context, source, destination);
}

void RadialBlur::Render(render::PostContext& context, const render::RenderTarget& source,
                        render::RenderTarget& destination) {
  if (blurMaterial.empty()) return PassThrough(context, source, destination);
  context.Blit(source, destination, &Material(), Taps(blurAmount, sampleAmount));
}

}  // namespace sky
