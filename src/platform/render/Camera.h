// The camera the world is drawn through: perspective, clipping planes, sky or solid clear, and the image
// effects on its node. The enabled camera with the highest `depth` draws (ties: the first found). Read by the
// RenderSystem at rendering time; effect components add themselves with AddEffect when enabled.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace sky {

class Engine;

class Camera : public Component {
 public:
  enum class ClearFlags { Skybox, SolidColor };
  enum class DepthTextureMode { None, Depth };

  float fieldOfView = 60;         // = 60, vertical, degrees, 1..179
  float nearClipPlane = 0.3f;     // = 0.3, metres
  float farClipPlane = 1000;      // = 1000, metres
  ClearFlags clearFlags = ClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};  // the clear colour with SolidColor
  int depth = 0;                  // = 0, the highest enabled camera draws
  DepthTextureMode depthTextureMode = DepthTextureMode::None;  // effects that read depth ask for Depth

  static void Reflect(auto& r) {
    r.Field("fieldOfView", &Camera::fieldOfView).Range(1, 179);
    r.Field("nearClipPlane", &Camera::nearClipPlane).Min(0.01);
    r.Field("farClipPlane", &Camera::farClipPlane).Min(0.02);
    r.Field("clearFlags", &Camera::clearFlags).Enum({"Skybox", "SolidColor"});
    r.Field("backgroundColor", &Camera::backgroundColor);
    r.Field("depth", &Camera::depth);
    r.Field("depthTextureMode", &Camera::depthTextureMode).Enum({"None", "Depth"});
  }

  // Effects run in the order they were added; a component that is also a render::PostEffect.
  void AddEffect(Component& effect);
  void RemoveEffect(Component& effect);
  const std::vector<Ref<Component>>& Effects() const { return effects_; }

  // The drawing camera of the live scenes, or null.
  static Camera* Main(const Engine& engine);
  // Screen pixels (origin top-left) and depth in metres of a world point, for a screen of width × height.
  Vec3 WorldToScreenPoint(Vec3 world, float width, float height) const;

 private:
  std::vector<Ref<Component>> effects_;
};

}  // namespace sky
