// Puts the screen's camera where the live virtual camera is: each late frame it picks the active virtual
// camera with the highest priority (the latest activated on a tie), blends when that changes, and writes
// its own node's transform (the renderer's Camera on the same node draws from there). Runs after the
// game's late-frame hooks so it sees where they moved the cameras.
#pragma once

#include "platform/cameras/CameraBlender.h"
#include "platform/scene/Component.h"

namespace sky {

class CameraBrain : public Component {
 public:
  static constexpr int RunOrder = 1000;
  float defaultBlendSeconds = 1.0f;  // = 1 second of real time; 0 cuts
  float fieldOfView = 60.0f;         // the live camera's field of view, also given to a Camera on this node

  static void Reflect(auto& r) { r.Field("defaultBlendSeconds", &CameraBrain::defaultBlendSeconds).Min(0); }

  void OnWake();
  void OnLateFrame();
  // The virtual camera on screen (null when none).
  class VirtualCamera* Live() const;
  bool IsBlending() const { return blender_.IsBlending(); }

 private:
  CameraBlender blender_;
};

}  // namespace sky
