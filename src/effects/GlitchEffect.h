// Digital glitch on a camera's picture: bands slide and the colour channels split by `glitch`.
// Disables itself when it wakes without a material. Runs in the camera's effect chain each drawn frame.
#pragma once

#include <string>

#include "effects/ImageEffect.h"

namespace sky {

class GlitchEffect final : public ImageEffect {
 public:
  float glitch = 0.3f;
  std::string glitchMat;  // shader ("glitch")

  static void Reflect(auto& r) {
    r.Field("glitch", &GlitchEffect::glitch);
    r.Field("glitchMat", &GlitchEffect::glitchMat);
  }

  void OnWake();
  // A glitch of 0 moves nothing: no pass.
  bool Active() const override { return Enabled() && glitch != 0; }
  void Render(render::PostContext& context, const render::RenderTarget& source,
              render::RenderTarget& destination) override;

 private:
  render::EffectMaterial material_{""};
};

}  // namespace sky
