// Lens dirt and darkened corners on a camera's picture, growing towards the edges by `dirtAmount`.
// Disables itself when it wakes without a material. Runs in the camera's effect chain each drawn frame.
#pragma once

#include <string>

#include "effects/ImageEffect.h"

namespace sky {

class LenseDirt final : public ImageEffect {
 public:
  float dirtAmount = 0.3f;
  std::string PostProcessMat;  // shader ("lense_dirt")

  static void Reflect(auto& r) {
    r.Field("dirtAmount", &LenseDirt::dirtAmount);
    r.Field("PostProcessMat", &LenseDirt::PostProcessMat);
  }

  void OnWake();
  // No dirt changes nothing: no pass.
  bool Active() const override { return Enabled() && dirtAmount > 0; }
  void Render(render::PostContext& context, const render::RenderTarget& source,
              render::RenderTarget& destination) override;
  const render::EffectMaterial* Fold(render::FoldedEffect::Kind& kind) override;

 private:
  render::EffectMaterial material_{""};
};

}  // namespace sky
