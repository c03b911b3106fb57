// A terrain height field: `columns` x `rows` heights, `spacingX` and `spacingZ` metres apart, its first sample
// at the node's position. Heights come from `heightsFile` (little-endian float32, row by row, +X fastest,
// relative to the content folder) or, for small fields, inline `heights`. Static only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"

namespace sky {

class TerrainCollider : public Collider {
 public:
  int columns = 0;            // samples along +X, >= 2
  int rows = 0;               // samples along +Z, >= 2
  float spacingX = 1.0f;      // = 1, metres between samples along +X
  float spacingZ = 1.0f;      // = 1, metres between samples along +Z
  float heightScale = 1.0f;   // = 1, multiplies every height
  std::string heightsFile;    // content-relative binary file, or empty
  std::vector<float> heights; // inline heights when no file is named

  static void Reflect(auto& r) {
    ReflectCollider(r);
    r.Field("columns", &TerrainCollider::columns).Min(2);
    r.Field("rows", &TerrainCollider::rows).Min(2);
    r.Field("spacingX", &TerrainCollider::spacingX).Range(0, 1000);
    r.Field("spacingZ", &TerrainCollider::spacingZ).Range(0, 1000);
    r.Field("heightScale", &TerrainCollider::heightScale).Range(-10000, 10000);
    r.Field("heightsFile", &TerrainCollider::heightsFile);
    r.Field("heights", &TerrainCollider::heights);
  }
  void OnWake();
  ShapeDesc MakeShape(Vec3 scale) const override;

  // Height of the field's surface at world (x, z), or 0 outside it (tools and tests).
  float SampleHeight(float worldX, float worldZ) const;

 private:
  std::shared_ptr<HeightFieldData> data_;
};

}  // namespace sky
