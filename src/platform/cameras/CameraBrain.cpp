/*
 * Each late frame, turns the registry's active cameras into candidates, lets the blender choose
 * and blend, and copies the pose to this node. Between frames the live camera is remembered as a
 * packed id rather than a pointer, and Live turns it back into a reference.
 */
#include "platform/cameras/CameraBrain.h"

#include <vector>

#include "platform/cameras/CameraRegistry.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/render/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Transform.h"

namespace sky {
namespace {

std::uint64_t IdOf(const VirtualCamera& c) {
  // Index in the high half, generation in the low: slot 3, generation 2 gives 0x0000000300000002.
  // Live must unpack the same layout.
  return (std::uint64_t(c.SlotIndex()) << 32) | c.SlotGeneration();
}

}  // namespace

void CameraBrain::OnWake() { GetEngine().System<CameraRegistry>(); }

void CameraBrain::OnLateFrame() {
  Engine& engine = GetEngine();
  // Real time: a slow-motion shot must not make the cut to it crawl, and a pause must not freeze a blend.
  const float dt = engine.GetTime().UnscaledDeltaTime();
  std::vector<CameraCandidate> candidates;
  for (VirtualCamera* cam : engine.System<CameraRegistry>().Active()) {
    CameraCandidate c;
    c.id = IdOf(*cam);
    c.priority = cam->priority;
    c.activationSerial = cam->ActivationSerial();
    c.blendInSeconds = cam->blendInSeconds;
    c.pose = cam->CurrentPose();
    candidates.push_back(c);
  }
  blender_.defaultBlendSeconds = defaultBlendSeconds;
  // Until some camera has been live there is no pose, and the node stays where it is.
  if (auto pose = blender_.Update(candidates, dt)) {
    GetTransform().SetPosition(pose->position);
    GetTransform().SetRotation(pose->rotation);
    fieldOfView = pose->fieldOfView;
    if (Camera* lens = GetNode().Get<Camera>()) lens->fieldOfView = fieldOfView;
  }
}

VirtualCamera* CameraBrain::Live() const {
  const std::uint64_t id = blender_.LiveId();
  if (id == 0) return nullptr;
  return Ref<VirtualCamera>::FromRaw(std::uint32_t(id >> 32), std::uint32_t(id)).Get();
}

}  // namespace sky
