// A gentle wavy distortion of a camera's picture (heat haze); its material takes no values.
// Runs in the camera's effect chain each drawn frame.
#pragma once

#include <string>

#include "effects/ImageEffect.h"

namespace sky {

class Distortion final : public ImageEffect {
 public:
  std::string mat;  // shader ("distortion"); none: the picture passes unchanged

  static void Reflect(auto& r) { r.Field("mat", &Distortion::mat); }

  void Render(render::PostContext& context, const render::RenderTarget& source,
              render::RenderTarget& destination) override;
  const render::EffectMaterial* Fold(render::FoldedEffect::Kind& kind) override;

 private:
  render::EffectMaterial material_{""};
};

}  // namespace sky
