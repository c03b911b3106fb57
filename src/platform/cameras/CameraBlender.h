// Picks the live camera among the active virtual cameras (highest priority, then the most recently
// activated) and blends the output pose when the live camera changes. Used by the CameraBrain component
// late in each frame; pure logic, so it is tested without an engine.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/cameras/CameraMath.h"

namespace sky {

struct CameraCandidate {
  std::uint64_t id = 0;                // stable identity of the virtual camera (0 is not a camera)
  int priority = 10;                   // higher wins
  std::uint64_t activationSerial = 0;  // grows each time a camera becomes active; the latest wins a tie
  float blendInSeconds = -1.0f;        // blend time when this camera becomes live; negative: the default
  CameraPose pose;                     // where the camera wants to be this frame
};

class CameraBlender {
 public:
  float defaultBlendSeconds = 1.0f;  // = 1, seconds; 0 cuts

  // Chooses the live camera and returns the pose to show, or nothing while no camera was ever live.
  // `dt` is the frame time the blend advances by.
  std::optional<CameraPose> Update(std::span<const CameraCandidate> candidates, float dt);

  std::uint64_t LiveId() const { return liveId_; }
  bool IsBlending() const { return blendDuration_ > 0.0f && blendElapsed_ < blendDuration_; }

 private:
  std::uint64_t liveId_ = 0;
  bool hasOutput_ = false;
  CameraPose output_;
  CameraPose blendFrom_;
  float blendElapsed_ = 0.0f;
  float blendDuration_ = 0.0f;
};

}  // namespace sky
