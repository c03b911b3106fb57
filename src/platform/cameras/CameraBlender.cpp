#include "platform/cameras/CameraBlender.h"

#include <cmath>

namespace sky {

std::optional<CameraPose> CameraBlender::Update(std::span<const CameraCandidate> candidates, float dt) {
  const CameraCandidate* best = nullptr;
  for (const CameraCandidate& c : candidates) {
    if (c.id == 0) continue;
    if (!best || c.priority > best->priority ||
        (c.priority == best->priority && c.activationSerial > best->activationSerial)) {
      best = &c;
    }
  }
  if (!best) {
    // No camera is active: hold the last picture rather than jump anywhere.
    liveId_ = 0;
    if (!hasOutput_) return std::nullopt;
    return output_;
  }

  if (best->id != liveId_) {
    const float blend = best->blendInSeconds >= 0.0f ? best->blendInSeconds : defaultBlendSeconds;
    if (hasOutput_ && blend > 0.0f) {
      blendFrom_ = output_;  // from what is on screen now, so a blend that interrupts a blend stays smooth
      blendDuration_ = blend;
    } else {
      blendDuration_ = 0.0f;
    }
    blendElapsed_ = 0.0f;
    liveId_ = best->id;
  } else if (std::isfinite(dt) && dt > 0.0f) {
    blendElapsed_ += dt;
  }

  if (IsBlending()) {
    output_ = BlendPoses(blendFrom_, best->pose, blendElapsed_ / blendDuration_);
  } else {
    output_ = best->pose;
  }
  hasOutput_ = true;
  return output_;
}

}  // namespace sky
