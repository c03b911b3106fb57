// The radial blur with grey-out on the gameplay camera; the level controller's failure sequence turns the
// picture grey through `grayAmount` (found on the node the controller names as its `radialBlur`).
// Runs in the camera's effect chain each drawn frame.
#pragma once

#include <span>
#include <string>

#include "effects/ImageEffect.h"
#include "level/GrayScreen.h"

namespace sky {

class RadialBlur final : public ImageEffect, public GrayScreen {
 public:
  std::string blurMaterial;  // shader of the effect ("radial_blur"); none: the picture passes unchanged
  float blurAmount = 0.1f;
  float grayAmount = 0.1f;   // 0 full colour .. 1 fully grey
  int sampleAmount = 4;
  Camera::DepthTextureMode depth = Camera::DepthTextureMode::None;

  static void Reflect(auto& r) {
    r.Field("blurMaterial", &RadialBlur::blurMaterial);
    r.Field("blurAmount", &RadialBlur::blurAmount);
    r.Field("grayAmount", &RadialBlur::grayAmount).Range(0, 1);
    r.Field("sampleAmount", &RadialBlur::sampleAmount).Range(1, 32);
    r.Field("depth", &RadialBlur::depth).Enum({"None", "Depth"});
  }

  // Nothing to draw at no grey and no blur: the chain skips the effect, so the failure sequence costs nothing
  // until it starts.
  bool Active() const override { return Enabled() && (grayAmount > 0 || blurAmount > 0); }
  void Render(render::PostContext& context, const render::RenderTarget& source,
              render::RenderTarget& destination) override;
  // Grey-out without blur changes each pixel alone: it rides on the pass before it.
  const render::EffectMaterial* Fold(render::FoldedEffect::Kind& kind) override;
  // The shader pass for a blur: its number of taps, 1 (one read, grey-out alone) when there is no blur.
  static int Taps(float blurAmount, int samples);
  void SetGrayAmount(float amount) override { grayAmount = amount; }
  // With the bloom or the blur-dirt-glitch effect after it, the three draw together (see MergedChain).
  size_t Merges(std::span<render::PostEffect* const> next) override;
  void RenderMerged(render::PostContext& context, std::span<render::PostEffect* const> merged,
                    const render::RenderTarget& source, render::RenderTarget& destination) override;
  // The values sent with each picture (tests read them without a GL context).
  const render::EffectMaterial& Material();

 protected:
  Camera::DepthTextureMode WantedDepth() const override { return depth; }

 private:
  render::EffectMaterial material_{""};
};

}  // namespace sky
