/*
 * Scans the terrains for the one with the smallest x-z area around a point; the point's height
 * plays no part.
 */
#include "objectives/TerrainUnder.h"

#include "platform/engine/Engine.h"
#include "platform/render/TerrainRenderer.h"

namespace sky {

TerrainRenderer* TerrainUnder(Engine& engine, Vec3 point, bool* sizeless) {
  TerrainRenderer* best = nullptr;
  if (sizeless) *sizeless = false;
  for (TerrainRenderer* t : engine.FindObjectsOfType<TerrainRenderer>()) {
    const Vec3 s = t->size, o = t->GetTransform().Position();
    if (!(s.x > 0.0f) || !(s.z > 0.0f)) {
      if (sizeless) *sizeless = true;
      continue;
    }
    if (point.x < o.x || point.x > o.x + s.x || point.z < o.z || point.z > o.z + s.z) continue;
    // A 200 by 200 patch beats 1000 by 1000 ground; on equal areas the first found stays.
    if (!best || s.x * s.z < best->size.x * best->size.z) best = t;
  }
  return best;
}

}  // namespace sky
