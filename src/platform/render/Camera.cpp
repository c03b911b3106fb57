/*
 * Keeps a camera's ordered list of effects, picks the camera that draws, and projects world points
 * to screen pixels. Effects are held as Refs that can go null, so adding or removing one also
 * sweeps out dead entries.
 */
#include "platform/render/Camera.h"

#include "platform/engine/Engine.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace sky {

void Camera::AddEffect(Component& effect) {
  std::erase_if(effects_, [](const Ref<Component>& r) { return r.Get() == nullptr; });
  for (const Ref<Component>& r : effects_)
    if (r.Get() == &effect) return;
  effects_.emplace_back(&effect);
}

void Camera::RemoveEffect(Component& effect) {
  std::erase_if(effects_, [&](const Ref<Component>& r) { return r.Get() == nullptr || r.Get() == &effect; });
}

Camera* Camera::Main(const Engine& engine) {
  Camera* best = nullptr;
  engine.ForEachNode(
      [&](Node& node) {
        for (Camera* c : node.GetAll<Camera>())
          if (c->IsActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
        return true;
      },
      false);
  return best;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, float width, float height) const {
  const Transform& t = GetTransform();
  const Vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
  const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
  const float aspect = height > 0 ? width / height : 1.0f;
  // Keeps the divisions below from hitting zero; the returned z is the unclamped one, so a
  // negative value marks a point behind the camera.
  const float z = std::max(local.z, 1e-6f);
  const float ndcX = local.x / (z * tanHalf * aspect), ndcY = local.y / (z * tanHalf);
  return {(ndcX * 0.5f + 0.5f) * width, (0.5f - ndcY * 0.5f) * height, local.z};
}

}  // namespace sky
