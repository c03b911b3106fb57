/*
 * Loads a grid of heights when the component wakes, checks and scales it, and serves it both as a
 * collision shape and for height lookups. OnWake builds the grid aside and stores it in data_ only
 * once every check has passed, so after a failure data_ is null: MakeShape then passes on a null
 * field and SampleHeight returns 0.
 */
#include "platform/physics/TerrainCollider.h"

#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"

namespace sky {

void TerrainCollider::OnWake() {
  data_.reset();
  if (columns < 2 || rows < 2) {
    Log::Error("TerrainCollider on {}: columns and rows must be at least 2 (got {} x {})", GetNode().Path(),
               columns, rows);
    return;
  }
  // Widened before multiplying, so large grids don't overflow int.
  size_t count = size_t(columns) * size_t(rows);
  auto data = std::make_shared<HeightFieldData>();
  data->columns = columns;
  data->rows = rows;
  data->spacingX = spacingX;
  data->spacingZ = spacingZ;
  if (!heightsFile.empty()) {
    auto path = GetEngine().ContentDir() / heightsFile;
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) bytes.clear();
    // Sizes must match exactly: 3 x 2 samples need 24 bytes. A file that can't be opened yields no
    // bytes and fails here too.
    if (bytes.size() != count * sizeof(float)) {
      Log::Error("TerrainCollider on {}: heightsFile '{}' holds {} bytes, expected {} ({} x {} float32)",
                 GetNode().Path(), heightsFile, bytes.size(), count * sizeof(float), columns, rows);
      return;
    }
    data->heights.resize(count);
    std::memcpy(data->heights.data(), bytes.data(), bytes.size());
  } else {
    if (heights.size() != count) {
      Log::Error("TerrainCollider on {}: heights holds {} values, expected {} x {}", GetNode().Path(),
                 heights.size(), columns, rows);
      return;
    }
    // A copy, so the scaling below leaves the heights field raw and another wake doesn't scale it
    // twice.
    data->heights = heights;
  }
  for (float& h : data->heights) {
    if (!std::isfinite(h)) {
      Log::Error("TerrainCollider on {}: heights hold a value that is not a number", GetNode().Path());
      return;
    }
    h *= heightScale;
  }
  data_ = std::move(data);
}

ShapeDesc TerrainCollider::MakeShape(Vec3 scale) const {
  if (!data_) return ShapeDesc::HeightField(nullptr);
  if (scale == Vec3(1.0f)) return ShapeDesc::HeightField(data_);
  // Scales a copy, because data_ may be shared with shapes made earlier and is read by
  // SampleHeight.
  auto scaled = std::make_shared<HeightFieldData>(*data_);
  scaled->spacingX *= std::abs(scale.x);
  scaled->spacingZ *= std::abs(scale.z);
  for (float& h : scaled->heights) h *= scale.y;
  return ShapeDesc::HeightField(std::move(scaled));
}

float TerrainCollider::SampleHeight(float worldX, float worldZ) const {
  if (!data_) return 0.0f;
  Vec3 origin = GetTransform().Position();
  float fx = (worldX - origin.x) / data_->spacingX;
  float fz = (worldZ - origin.z) / data_->spacingZ;
  if (fx < 0 || fz < 0 || fx > columns - 1 || fz > rows - 1) return 0.0f;
  // On the far edge the cell steps back by one: with 5 columns, fx = 4 gives c = 3 and u = 1, so
  // at(c + 1, r) stays inside the grid.
  int c = std::min(static_cast<int>(fx), columns - 2);
  int r = std::min(static_cast<int>(fz), rows - 2);
  float u = fx - c, v = fz - r;
  auto at = [&](int cc, int rr) { return data_->heights[size_t(rr) * columns + cc]; };
  float h0 = at(c, r) + (at(c + 1, r) - at(c, r)) * u;
  float h1 = at(c, r + 1) + (at(c + 1, r + 1) - at(c, r + 1)) * u;
  return origin.y + h0 + (h1 - h0) * v;
}

}  // namespace sky
