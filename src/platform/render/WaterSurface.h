// The sea (or a lake): a surface at its node's height, drawn as rings around the camera that grow coarser with
// distance, so it reaches the horizon in a few thousand triangles. The water shader moves it in waves in game
// time, mirrors the sky at grazing angles and, over shallow ground, turns it to the shallows' colour with a band of
// surf where it meets the shore (depths from the active terrain, read once into a depth map). Drawn by the
// RenderSystem.
#pragma once

#include "platform/render/DrawList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sky {

namespace render {
class Texture;
class Terrain;
}  // namespace render

class WaterSurface : public Component {
 public:
  Color deepColor{0.07f, 0.27f, 0.45f, 0.9f};
  Color shallowColor{0.2f, 0.62f, 0.66f, 0.55f};
  Color foamColor{0.93f, 0.96f, 0.97f, 0.9f};
  float radius = 5000;      // = 5000, metres from the camera to the outer ring
  float waveHeight = 0.35f; // = 0.35, metres
  float waveSpeed = 1.2f;   // = 1.2, metres per second the bands travel
  float shallowDepth = 6;   // = 6, metres of water under which the colour is fully deep

  static void Reflect(auto& r) {
    r.Field("deepColor", &WaterSurface::deepColor);
    r.Field("shallowColor", &WaterSurface::shallowColor);
    r.Field("foamColor", &WaterSurface::foamColor);
    r.Field("radius", &WaterSurface::radius).Min(10);
    r.Field("waveHeight", &WaterSurface::waveHeight).Range(0, 5);
    r.Field("waveSpeed", &WaterSurface::waveSpeed).Range(0, 50);
    r.Field("shallowDepth", &WaterSurface::shallowDepth).Min(0.1f);
  }

  // Adds the surface around `camera` at game time `time` to the draw list.
  void AddTo(render::DrawList& list, Vec3 camera, double time);

  // Depth under the surface at a world point's x and z, in metres (0 on land), as the depth map holds it (up to
  // twice `shallowDepth`, which it also gives where there is no terrain).
  float DepthAt(Vec3 world);

 private:
  void BuildDepthMap();

  std::shared_ptr<render::Mesh> mesh_;
  std::shared_ptr<render::Texture> depthMap_;
  const render::Terrain* mappedTerrain_ = nullptr;  // the terrain the depth map was read from
  float mappedLevel_ = 0, mappedShallowDepth_ = 0;
  Color seabed_{0.86f, 0.8f, 0.58f, 1};  // the active ground's sand, seen through the shallows
  glm::vec4 shoreArea_{0.0f};
  std::vector<std::uint8_t> depths_;  // the depth map's texels, kept for DepthAt
  int depthSide_ = 0;
};

}  // namespace sky
