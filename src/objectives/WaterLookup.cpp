/*
 * Answers where water lies from two cached lists of weak refs. LevelAt first renews the lists
 * through Refresh if they are stale, then picks the ground under the point, and last takes the
 * highest live surface above that ground.
 */
#include "objectives/WaterLookup.h"

#include "platform/engine/Engine.h"
#include "platform/render/TerrainRenderer.h"
#include "platform/render/WaterSurface.h"
#include "platform/scene/Transform.h"

namespace sky {
namespace {
constexpr double kRefreshSeconds = 1.0;
}  // namespace

void WaterLookup::Refresh() {
  Engine& engine = engine_;
  surfaces_.clear();
  terrains_.clear();
  for (WaterSurface* s : engine.FindObjectsOfType<WaterSurface>()) surfaces_.emplace_back(s);
  for (TerrainRenderer* t : engine.FindObjectsOfType<TerrainRenderer>()) terrains_.emplace_back(t);
  refreshedAt_ = engine.GetTime().GameTime();
}

std::optional<float> WaterLookup::LevelAt(Vec3 point) {
  const double now = engine_.GetTime().GameTime();
  // The second test catches a game clock that went back: with a refresh at 100 and now at 2, the
  // old lists would otherwise stay for 99 seconds.
  if (now - refreshedAt_ >= kRefreshSeconds || now < refreshedAt_) Refresh();

  TerrainRenderer* ground = nullptr;
  for (const Ref<TerrainRenderer>& ref : terrains_) {
    TerrainRenderer* t = ref.Get();
    if (!t || !t->IsActiveAndEnabled()) continue;
    const Vec3 s = t->size, o = t->GetTransform().Position();
    // Written as a negation so that a NaN size is skipped too.
    if (!(s.x > 0.0f) || !(s.z > 0.0f)) continue;
    if (point.x < o.x || point.x > o.x + s.x || point.z < o.z || point.z > o.z + s.z) continue;
    if (!ground || s.x * s.z < ground->size.x * ground->size.z) ground = t;
  }
  std::optional<float> level;
  for (const Ref<WaterSurface>& ref : surfaces_) {
    WaterSurface* s = ref.Get();
    if (!s || !s->IsActiveAndEnabled()) continue;
    const float height = s->GetTransform().Position().y;
    // Ground exactly level with the surface counts as dry.
    if (ground && ground->SampleHeight(point) >= height) continue;  // dry land above this surface
    if (!level || height > *level) level = height;
  }
  return level;
}

}  // namespace sky
