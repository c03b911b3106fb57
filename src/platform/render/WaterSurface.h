// The sea (or a lake): a transparent surface at its node's height, drawn as rings around the camera that grow
// coarser with distance, so it reaches the horizon in a couple of thousand triangles. Its facets bob and its
// colour moves in wave bands; over shallow ground it turns turquoise and clearer, with a pale band of surf where
// it meets the shore (depths from the active terrain). Drawn by the RenderSystem, rebuilt each drawn frame.
#pragma once

#include "platform/render/DrawList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

#include <memory>

namespace sky {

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

  // Rebuilds the surface around `camera` at game time `time` and adds it to the draw list.
  void AddTo(render::DrawList& list, Vec3 camera, double time);

 private:
  std::shared_ptr<render::Mesh> mesh_;
};

}  // namespace sky
