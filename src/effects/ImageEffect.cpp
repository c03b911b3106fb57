/*
 * Ties an effect's place in the camera's chain to its enabled state; on a node without a Camera
 * both calls do nothing.
 */
#include "effects/ImageEffect.h"

#include "platform/scene/Node.h"

namespace sky {

void ImageEffect::OnEnabled() {
  Camera* camera = GetNode().Get<Camera>();
  if (!camera) return;
  // None is not written, so it never clears a mode already set.
  if (WantedDepth() != Camera::DepthTextureMode::None) camera->depthTextureMode = WantedDepth();
  camera->AddEffect(*this);
}

void ImageEffect::OnDisabled() {
  if (Camera* camera = GetNode().Get<Camera>()) camera->RemoveEffect(*this);
}

void ImageEffect::PassThrough(render::PostContext& context, const render::RenderTarget& source,
                              render::RenderTarget& destination) {
  context.Blit(source, destination, nullptr);
}

}  // namespace sky
