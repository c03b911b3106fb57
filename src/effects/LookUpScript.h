// Colour grading of a camera's picture through a look-up table (16 slices of 16 x 16 side by side), blended
// in by `lutAmount`. The table is a PNG under content (`lutTexture`); without one a neutral table is used.
// Runs in the camera's effect chain each drawn frame.
#pragma once

#include <memory>
#include <string>

#include "effects/ImageEffect.h"
#include "platform/render/Texture.h"

namespace sky {

class LookUpScript final : public ImageEffect {
 public:
  std::string lutMaterial;  // shader ("lookup"); none: the picture passes unchanged
  float lutAmount = 1;
  std::string lutTexture;   // PNG path inside content, 256 x 16

  static void Reflect(auto& r) {
    r.Field("lutMaterial", &LookUpScript::lutMaterial);
    r.Field("lutAmount", &LookUpScript::lutAmount).Range(0, 1);
    r.Field("lutTexture", &LookUpScript::lutTexture);
  }

  void OnWake();
  // A table blended in by 0 changes nothing: no pass.
  bool Active() const override { return Enabled() && lutAmount > 0; }
  void Render(render::PostContext& context, const render::RenderTarget& source,
              render::RenderTarget& destination) override;
  const render::EffectMaterial* Fold(render::FoldedEffect::Kind& kind) override;

  // The table that changes nothing: slice b holds (r, g, b) at (r, g).
  static render::Image NeutralTable();

 private:
  std::unique_ptr<render::Texture> table_;
  render::EffectMaterial material_{""};
};

}  // namespace sky
