#include "objectives/HookOnGround.h"

#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Transform.h"

namespace sky {

void HookOnGround::OnLateFrame() { Settle(); }

Vec3 HookOnGround::Settle() {
  Transform& t = GetTransform();
  Node* end = GetNode().Parent();
  const Node* from = top.Get();
  resting_ = false;
  if (end && from) {
    // The line runs from its top down to the hook's lowest point; the first ground on that way holds the hook.
    const Vec3 start = from->GetTransform().Position();
    const Vec3 bottom = end->GetTransform().Position() - Vec3(0.0f, length, 0.0f);
    const Vec3 way = bottom - start;
    const float reach = glm::length(way);
    if (reach > 1e-4f)
      if (auto hit = PhysicsSystem::Of(GetEngine())
                         .Raycast(GetNode().GetScene(), start, way / reach, reach,
                                  static_cast<uint32_t>(groundLayers), false)) {
        resting_ = true;
        // On its side, along the helicopter's length, eye up the slack line's last bit.
        t.SetPosition(hit->point + Vec3(0.0f, lying, 0.0f));
        t.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(1.0f, 0.0f, 0.0f)));
        return t.Position();
      }
  }
  t.SetLocalPosition(Vec3(0.0f));
  t.SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
  return t.Position();
}

}  // namespace sky
