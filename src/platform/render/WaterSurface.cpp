#include "platform/render/WaterSurface.h"

#include "platform/engine/Engine.h"
#include "platform/render/TerrainRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace sky {
namespace {

constexpr int kSegments = 48;  // around each ring
constexpr int kRings = 34;     // from the camera out to the radius

glm::vec4 Rgba(Color c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

void WaterSurface::AddTo(render::DrawList& list, Vec3 camera, double time) {
  const float level = GetTransform().Position().y;
  const TerrainRenderer* terrain = TerrainRenderer::Active(GetEngine());
  const auto t = float(std::fmod(time, 3600.0));
  // Ring radii grow geometrically from a few metres under the camera out to `radius`.
  float radii[kRings + 1];
  radii[0] = 0;
  const float first = 6, growth = std::pow(radius / first, 1.0f / float(kRings - 1));
  for (int i = 1; i <= kRings; ++i) radii[i] = first * std::pow(growth, float(i - 1));
  // Snap the centre to a coarse grid so the near facets do not slide with every small camera move.
  const glm::vec2 centre = glm::floor(glm::vec2(camera.x, camera.z) / 4.0f) * 4.0f;

  auto surface = [&](glm::vec2 p, float ring) {
    const float depth = terrain ? level - terrain->SampleHeight(Vec3(p.x, 0, p.y)) : 100.0f;
    // Two wave trains across each other; bobbing fades out with distance (it is too small to see there).
    const float a = std::sin(p.x * 0.045f + p.y * 0.021f - t * waveSpeed * 0.05f * 6.28f);
    const float b = std::sin(p.x * -0.018f + p.y * 0.052f - t * waveSpeed * 0.04f * 6.28f + 1.3f);
    const float near = 1 - std::clamp(ring / 300.0f, 0.0f, 1.0f);
    const float y = level + waveHeight * 0.5f * (a + b) * near;
    // Far facets are hundreds of metres wide: the shallows and the surf fade out there instead of smearing.
    const float detail = 1 - std::clamp((ring - 700) / 900, 0.0f, 1.0f);
    const float shallow = (1 - std::clamp(depth / shallowDepth, 0.0f, 1.0f)) * detail;
    glm::vec4 c = glm::mix(Rgba(deepColor), Rgba(shallowColor), shallow);
    const float crest = std::clamp((a + b) * 0.5f, 0.0f, 1.0f);
    c = glm::vec4(glm::vec3(c) * (0.92f + 0.16f * crest), c.a);
    // Surf where the water is under a metre deep, breaking in and out with the waves.
    const float surf = std::clamp((1.2f - depth) / 1.2f, 0.0f, 1.0f) * (0.55f + 0.45f * a) * detail;
    c = glm::mix(c, Rgba(foamColor), std::clamp(surf, 0.0f, 1.0f));
    return std::make_pair(glm::vec3(p.x, y, p.y), c);
  };

  render::MeshBuilder b;
  for (int ring = 0; ring < kRings; ++ring)
    for (int s = 0; s < kSegments; ++s) {
      const float a0 = glm::two_pi<float>() * float(s) / kSegments, a1 = glm::two_pi<float>() * float(s + 1) / kSegments;
      const glm::vec2 d0{std::sin(a0), std::cos(a0)}, d1{std::sin(a1), std::cos(a1)};
      const auto p00 = surface(centre + d0 * radii[ring], radii[ring]);
      const auto p01 = surface(centre + d1 * radii[ring], radii[ring]);
      const auto p10 = surface(centre + d0 * radii[ring + 1], radii[ring + 1]);
      const auto p11 = surface(centre + d1 * radii[ring + 1], radii[ring + 1]);
      // Flat facets, but each corner keeps its own colour so the shallows and the surf blend smoothly.
      auto facet = [&](const auto& a, const auto& c, const auto& d) {
        const size_t before = b.VertexCount();
        b.Triangle(a.first, c.first, d.first, a.second);
        if (b.VertexCount() == before) return;  // degenerate, dropped
        auto& v = b.Vertices();
        v[v.size() - 2].colour = c.second;
        v[v.size() - 1].colour = d.second;
      };
      facet(p00, p10, p11);
      if (ring > 0) facet(p00, p11, p01);
    }
  if (!mesh_) mesh_ = std::make_shared<render::Mesh>();
  mesh_->Set(std::move(b.Vertices()), std::move(b.Indices()));
  render::MeshDraw draw;
  draw.material.shading = render::Shading::Transparent;
  draw.material.castShadows = false;
  draw.material.doubleSided = true;
  draw.lods = {{mesh_, std::numeric_limits<float>::infinity()}};
  draw.instances.push_back({glm::mat4(1.0f), glm::vec4(1.0f)});
  list.meshes.push_back(std::move(draw));
}

}  // namespace sky
