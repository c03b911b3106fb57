// Blur, lens dirt and glitch as one effect on a camera: the picture goes through the three materials in that
// order, each pass drawing from the previous one's result, so all three show. Disables itself when its dirt or
// glitch material is missing. Runs in the camera's effect chain each drawn frame.
#pragma once

#include <string>

#include "effects/ImageEffect.h"

namespace sky {

class PostEffects final : public ImageEffect {
 public:
  std::string blurMaterial;  // shader ("radial_blur"); none: that pass is skipped
  float blurAmount = 0.1f;
  int sampleAmount = 4;
  float dirtAmount = 0.3f;
  std::string dirtMaterial;  // shader ("lense_dirt")
  float glitch = 0.3f;
  std::string glitchMat;     // shader ("glitch")

  static void Reflect(auto& r) {
    r.Field("blurMaterial", &PostEffects::blurMaterial);
    r.Field("blurAmount", &PostEffects::blurAmount);
    r.Field("sampleAmount", &PostEffects::sampleAmount).Range(1, 32);
    r.Field("dirtAmount", &PostEffects::dirtAmount);
    r.Field("dirtMaterial", &PostEffects::dirtMaterial);
    r.Field("glitch", &PostEffects::glitch);
    r.Field("glitchMat", &PostEffects::glitchMat);
  }

  void OnWake();
  // No blur, no dirt and no glitch change nothing: no pass.
  bool Active() const override { return Enabled() && (blurAmount > 0 || dirtAmount > 0 || glitch != 0); }
  void Render(render::PostContext& context, const render::RenderTarget& source,
              render::RenderTarget& destination) override;

 private:
  static constexpr const char* kFoldableDirt = "lense_dirt";
  static constexpr const char* kFoldableGlitch = "glitch";
  render::EffectMaterial blur_{""}, dirt_{""}, glitch_{""};
};

}  // namespace sky
