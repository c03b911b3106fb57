/*
 * Draws the bloom as a walk down and back up a chain of shrinking temporary pictures. Render sizes
 * the chain with ChainSizes, loads the material through SetValues, fills the levels from fine to
 * coarse, then adds them together from coarse to fine and lays the result over the source. The
 * textures array holds the levels between the two walks and is emptied again on the way up. Merges
 * and RenderMerged hand the work to MergedChain instead.
 */
#include "effects/BloomEffect.h"

#include <algorithm>
#include <cmath>

#include "effects/MergedChain.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"

namespace sky {

std::vector<BloomEffect::Size> BloomEffect::ChainSizes(int width, int height, int iterations) {
  std::vector<Size> sizes;
  if (width < 4 || height < 4) return sizes;  // nothing to halve: the picture passes unchanged
  iterations = std::clamp(iterations, 1, kMaxIterations);
  int w = width / 2, h = height / 2;
  sizes.push_back({w, h});
  for (int i = 1; i < iterations; ++i) {
    w /= 2;
    h /= 2;
    // Height alone ends the chain: 8x8 with 4 iterations gives 4x4 and 2x2, then stops at height
    // 1. Width may reach 0 in a tall picture, so it is held at 1 when stored.
    if (h < 2) break;
    sizes.push_back({std::max(w, 1), h});
  }
  return sizes;
}

glm::vec4 BloomEffect::Filter(float threshold, float softThreshold) {
  const float knee = threshold * softThreshold;
  // Threshold 1 with softThreshold 0.5 has a knee of 0.5 and gives about (1, 0.5, 1, 0.5). The
  // small constant avoids a division by zero when the knee is 0.
  return {threshold, threshold - knee, 2 * knee, 0.25f / (knee + 0.00001f)};
}

float BloomEffect::GammaToLinear(float value) {
  // The standard sRGB decoding curve: linear near black, a power above; 0.5 becomes about 0.214
  // and 1 stays 1.
  if (value <= 0.04045f) return value / 12.92f;
  return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

void BloomEffect::OnWake() {
  if (lenseDirt.empty()) return;
  render::Image image;
  std::string error;
  if (render::Image::LoadPng(GetEngine().ContentDir() / lenseDirt, image, &error))
    dirt_ = std::make_unique<render::Texture>(std::move(image));
  else
    Log::Error("BloomEffect on {}: lenseDirt: {}; drawing without dirt", GetNode().Path(), error);
}

void BloomEffect::SetValues(render::EffectMaterial& material) const {
  material.SetVector("_Filter", Filter(threshold, softThreshold));
  material.SetFloat("_Intensity", GammaToLinear(intensity));
  material.SetFloat("_Chromatic", chromatic);
  material.SetVector("_Color", {colorTint.r, colorTint.g, colorTint.b, colorTint.a});
  material.SetFloat("_Radius", radius);
  material.SetFloat("_Hardness", hardness);
  material.SetTexture("_LenseTex", dirt_.get());
}

size_t BloomEffect::Merges(std::span<render::PostEffect* const> next) { return MergedChain::Plan(*this, next); }

void BloomEffect::RenderMerged(render::PostContext& context, std::span<render::PostEffect* const> merged,
                               const render::RenderTarget& source, render::RenderTarget& destination) {
  MergedChain::Render(*this, merged, context, source, destination);
}

void BloomEffect::Render(render::PostContext& context, const render::RenderTarget& source,
                         render::RenderTarget& destination) {
  // Lower quality levels cap the chain: each level is a down and an up pass.
  const std::vector<Size> chain =
      ChainSizes(source.Width(), source.Height(), std::min(iterations, context.BloomLevelLimit()));
  if (bloomShader.empty() || chain.empty()) return PassThrough(context, source, destination);
  // Rebuilt only when the shader name changes; values are set afterwards because a new material
  // replaces the old one.
  if (bloom_.Shader() != bloomShader) bloom_ = render::EffectMaterial(bloomShader);

  SetValues(bloom_);

  // Down: each level from the one above it.
  const render::RenderTarget* from = &source;
  int levels = 0;
  for (const Size& size : chain) {
    render::RenderTarget* level = context.Temporary(size.width, size.height);
    // When no temporary is available, the chain ends early and the levels already drawn are used.
    if (!level) break;
    bloom_.blend = render::EffectMaterial::Blend::Replace;
    // Only the first level reads the source, so the prefilter pass runs once.
    context.Blit(*from, *level, &bloom_, levels == 0 ? BoxDownPrefilterPass : BoxDownPass);
    textures[static_cast<size_t>(levels++)] = level;
    from = level;
  }
  if (levels == 0) return PassThrough(context, source, destination);

  // Up: each coarser level added onto the finer one, the coarser one given back.
  render::RenderTarget* current = textures[static_cast<size_t>(levels - 1)];
  textures[static_cast<size_t>(levels - 1)] = nullptr;
  // With three levels, 2 is added onto 1, then 1 onto 0. Blending is additive because the finer
  // picture still holds its own downsampled content, which Replace would lose.
  for (int j = levels - 2; j >= 0; --j) {
    render::RenderTarget* finer = textures[static_cast<size_t>(j)];
    textures[static_cast<size_t>(j)] = nullptr;
    bloom_.blend = render::EffectMaterial::Blend::Additive;
    context.Blit(*current, *finer, &bloom_, BoxUpPass);
    context.Release(current);
    current = finer;
  }
  // Back to Replace, or the final pass would be added onto whatever the destination holds.
  bloom_.blend = render::EffectMaterial::Blend::Replace;

  if (debug) {
    context.Blit(*current, destination, &bloom_, DebugBloomPass);
  } else {
    bloom_.SetImage("_SourceTex", &source);
    context.Blit(*current, destination, &bloom_, dirt_ ? ApplyBloomPass : ApplyBloomWithoutDirtPass);
  }
  // The loop released the coarser levels, so the finest is the last one to give back.
  context.Release(current);
}

}  // namespace sky
