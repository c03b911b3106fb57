#include "platform/render/WaterSurface.h"

#include "platform/engine/Engine.h"
#include "platform/render/TerrainRenderer.h"
#include "platform/render/Texture.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace sky {
namespace {

constexpr int kSegments = 48;  // around each ring
constexpr int kRings = 34;     // from the camera out to the radius
constexpr float kSnap = 16;    // metres: the rings' centre moves in steps of this, so near facets do not slide
constexpr float kMapDepth = 2;  // the depth map reaches this many times shallowDepth

glm::vec3 Rgb(Color c) { return {c.r, c.g, c.b}; }

}  // namespace

void WaterSurface::BuildDepthMap() {
  const TerrainRenderer* terrain = TerrainRenderer::Active(GetEngine());
  const render::Terrain* data = terrain ? terrain->Data() : nullptr;
  if (terrain) seabed_ = terrain->sandColor;
  const float level = GetTransform().Position().y;
  if (data == mappedTerrain_ && level == mappedLevel_ && shallowDepth == mappedShallowDepth_ && (depthMap_ || !data))
    return;
  mappedTerrain_ = data, mappedLevel_ = level, mappedShallowDepth_ = shallowDepth;
  depthMap_.reset();
  depths_.clear();
  depthSide_ = 0;
  if (!data) return;
  // One texel per height sample, so the shore follows the ground that is drawn; texel centres sit on the samples.
  const int nx = data->ResolutionX(), nz = data->ResolutionZ();
  const Vec3 corner = terrain->GetTransform().Position();
  const glm::vec2 spacing{data->Size().x / float(nx - 1), data->Size().z / float(nz - 1)};
  shoreArea_ = {corner.x - spacing.x * 0.5f, corner.z - spacing.y * 0.5f, spacing.x * float(nx), spacing.y * float(nz)};
  render::Image map(nx, nz);
  depths_.resize(size_t(nx) * size_t(nz));
  for (int z = 0; z < nz; ++z)
    for (int x = 0; x < nx; ++x) {
      const float depth = level - (corner.y + data->SampleHeight(x, z));
      const auto v = std::uint8_t(std::lround(std::clamp(depth / (shallowDepth * kMapDepth), 0.0f, 1.0f) * 255));
      depths_[size_t(z) * nx + x] = v;
      std::uint8_t* p = map.Pixel(x, z);
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  depthSide_ = nx;
  // The shader reads one value at the first level.
  depthMap_ = std::make_shared<render::Texture>(std::move(map), render::Texture::Filter::LinearOneLevel, false,
                                                render::Texture::Storage::Grey);
}

float WaterSurface::DepthAt(Vec3 world) {
  BuildDepthMap();
  if (!depthMap_ || depthSide_ == 0) return shallowDepth * kMapDepth;
  const int nx = depthSide_, nz = int(depths_.size() / size_t(nx));
  const float u = (world.x - shoreArea_.x) / shoreArea_.z * float(nx) - 0.5f;
  const float v = (world.z - shoreArea_.y) / shoreArea_.w * float(nz) - 0.5f;
  if (u < 0 || v < 0 || u > float(nx - 1) || v > float(nz - 1)) return shallowDepth * kMapDepth;
  const int x = std::min(int(u), nx - 2), z = std::min(int(v), nz - 2);
  const float fu = u - float(x), fv = v - float(z);
  auto at = [&](int i, int j) { return float(depths_[size_t(j) * nx + i]) / 255.0f; };
  const float d = (at(x, z) * (1 - fu) + at(x + 1, z) * fu) * (1 - fv) + (at(x, z + 1) * (1 - fu) + at(x + 1, z + 1) * fu) * fv;
  return d * shallowDepth * kMapDepth;
}

void WaterSurface::AddTo(render::DrawList& list, Vec3 camera, double time) {
  BuildDepthMap();
  if (!mesh_) {
    // Ring radii grow geometrically from a few metres under the camera out to `radius`; built once, the shader
    // moves the rings with the camera.
    float radii[kRings + 1];
    radii[0] = 0;
    const float first = 6, growth = std::pow(radius / first, 1.0f / float(kRings - 1));
    for (int i = 1; i <= kRings; ++i) radii[i] = first * std::pow(growth, float(i - 1));
    render::MeshBuilder b;
    for (int ring = 0; ring < kRings; ++ring)
      for (int s = 0; s < kSegments; ++s) {
        const float a0 = glm::two_pi<float>() * float(s) / kSegments, a1 = glm::two_pi<float>() * float(s + 1) / kSegments;
        const glm::vec3 d0{std::sin(a0), 0, std::cos(a0)}, d1{std::sin(a1), 0, std::cos(a1)};
        const glm::vec3 p00 = d0 * radii[ring], p01 = d1 * radii[ring], p10 = d0 * radii[ring + 1], p11 = d1 * radii[ring + 1];
        const glm::vec4 white{1.0f};
        b.Triangle(p00, p10, p11, white);
        if (ring > 0) b.Triangle(p00, p11, p01, white);
      }
    mesh_ = std::make_shared<render::Mesh>("water rings", std::move(b.Vertices()), std::move(b.Indices()));
  }
  render::WaterDraw w;
  w.mesh = mesh_;
  const glm::vec2 centre = glm::floor(glm::vec2(camera.x, camera.z) / kSnap) * kSnap;
  w.centre = {centre.x, GetTransform().Position().y, centre.y};
  w.time = float(std::fmod(time, 3600.0));
  w.waveHeight = waveHeight;
  w.waveSpeed = waveSpeed;
  w.deepColour = Rgb(deepColor), w.shallowColour = Rgb(shallowColor), w.foamColour = Rgb(foamColor);
  w.depth = depthMap_;
  w.shoreArea = shoreArea_;
  w.mapDepth = shallowDepth * kMapDepth;
  w.shallowDepth = shallowDepth;
  w.seabedColour = Rgb(seabed_);
  list.waters.push_back(std::move(w));
}

}  // namespace sky
