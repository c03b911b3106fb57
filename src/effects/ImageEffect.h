// The common base of the camera image effects: a component on a camera's node that joins that camera's effect
// chain while it is enabled and asks the camera for its depth picture when it wants one. The renderer runs the
// chain each drawn frame (frame step 7), after the world and before the screen sprites.
#pragma once

#include "platform/render/Camera.h"
#include "platform/render/PostEffects.h"
#include "platform/render/RenderTarget.h"
#include "platform/scene/Component.h"

namespace sky {

class ImageEffect : public Component, public render::PostEffect {
 public:
  void OnEnabled();
  void OnDisabled();
  // The camera holds an effect only while it is live, so being enabled is enough here.
  bool Active() const override { return Enabled(); }

  // Draws the source unchanged: what an effect shows when it has nothing to draw with.
  static void PassThrough(render::PostContext& context, const render::RenderTarget& source,
                          render::RenderTarget& destination);

 protected:
  // The mode this effect asks of its camera when enabled; None asks nothing.
  virtual Camera::DepthTextureMode WantedDepth() const { return Camera::DepthTextureMode::None; }
};

}  // namespace sky
