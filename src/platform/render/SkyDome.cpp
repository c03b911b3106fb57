/*
 * Computes the sky's colours on the CPU and emits them as triangles already in clip space.
 * BuildSky clears the output, lays the grid over the screen with SkyColour giving the colour of
 * each corner's view ray, and then appends the sun's disc after it. The grid is always 12 x 24 x 6
 * = 1728 vertices, and the disc adds 16 x 9 = 144 or nothing.
 */
#include "platform/render/SkyDome.h"

#include <algorithm>
#include <cmath>

namespace sky::render {
namespace {

constexpr int kColumns = 12, kRows = 24;             // the grid over the screen; rows are where the gradient bends
constexpr float kDiscCore = 1.4f, kDiscEdge = 2.6f;  // degrees from the sun's centre: full, then faded out
constexpr int kDiscSegments = 16;

}  // namespace

glm::vec3 SkyColour(const Environment& env, glm::vec3 toSun, glm::vec3 sunColour, glm::vec3 dir) {
  // The square root makes the colour leave the horizon quickly: at dir.y = 0.25, about 14 degrees
  // up, it is already halfway to the zenith's. Below the horizon the ground colour is reached in
  // full at dir.y = -1/6.
  glm::vec3 colour = dir.y >= 0 ? glm::mix(env.skyHorizon, env.skyZenith, std::sqrt(dir.y))
                                : glm::mix(env.skyHorizon, env.groundColour, std::clamp(-dir.y * 6.0f, 0.0f, 1.0f));
  const float sun = std::max(glm::dot(dir, toSun), 0.0f);
  // The glow follows the twelfth power of the cosine: full at the sun, about 0.18 of that 30
  // degrees away, and nothing from 90 degrees on.
  const float s4 = sun * sun * sun * sun;
  return colour + sunColour * (s4 * s4 * s4 * 0.12f);
}

void BuildSky(const Environment& env, glm::vec3 toSun, glm::vec3 sunColour, const glm::mat4& rotationProjection,
              std::vector<Vertex>& out) {
  out.clear();
  const glm::mat4 inverse = glm::inverse(rotationProjection);
  auto vertex = [&](glm::vec4 clip, glm::vec3 colour) {
    Vertex v;
    v.position = {clip.x, clip.y, clip.w};
    v.colour = glm::vec4(colour, 1);
    out.push_back(v);
  };
  // The grid: each corner's view ray from the far plane's point under it.
  auto corner = [&](int column, int row) {
    const glm::vec2 ndc{-1.0f + 2.0f * float(column) / kColumns, -1.0f + 2.0f * float(row) / kRows};
    // With no translation in the matrix the eye sits at the origin, so the unprojected point, once
    // divided by w, is itself the direction of the ray.
    const glm::vec4 far = inverse * glm::vec4(ndc, 1, 1);
    const glm::vec3 dir = glm::normalize(glm::vec3(far) / far.w);
    return std::make_pair(glm::vec4(ndc, 1, 1), SkyColour(env, toSun, sunColour, dir));
  };
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const auto a = corner(c, r), b = corner(c + 1, r), d = corner(c, r + 1), e = corner(c + 1, r + 1);
      for (const auto* p : {&a, &b, &e, &a, &e, &d}) vertex(p->first, p->second);
    }
  // The sun's disc, when it is ahead: a bright core and a ring that fades into the sky's colour.
  const glm::vec3 sun = glm::normalize(toSun);
  // A sun near the vertical is almost parallel to the Y axis and their cross product would shrink
  // towards zero, which cannot be normalised, so the X axis stands in.
  const glm::vec3 side =
      glm::normalize(glm::cross(std::abs(sun.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), sun));
  const glm::vec3 up = glm::cross(sun, side);
  // Gives the direction `degrees` away from the sun, turned by `angle` around it. It relies on
  // sun, side and up being perpendicular unit vectors.
  auto around = [&](float degrees, float angle) {
    const float d = glm::radians(degrees), a = glm::radians(angle);
    return glm::normalize(sun * std::cos(d) + (side * std::cos(a) + up * std::sin(a)) * std::sin(d));
  };
  auto clipOf = [&](glm::vec3 dir) { return rotationProjection * glm::vec4(dir, 1); };
  // If one rim point has a clip w near zero or below, at or behind the eye's plane, the whole disc
  // is left out and the grid stands alone.
  for (int s = 0; s < kDiscSegments; ++s)
    if (clipOf(around(kDiscEdge, 360.0f * float(s) / kDiscSegments)).w <= 0.01f) return;
  const glm::vec3 bright = SkyColour(env, toSun, sunColour, sun) + sunColour * 1.2f;
  for (int s = 0; s < kDiscSegments; ++s) {
    const float a0 = 360.0f * float(s) / kDiscSegments, a1 = 360.0f * float(s + 1) / kDiscSegments;
    const glm::vec3 c0 = around(kDiscCore, a0), c1 = around(kDiscCore, a1);
    const glm::vec3 e0 = around(kDiscEdge, a0), e1 = around(kDiscEdge, a1);
    const glm::vec3 f0 = SkyColour(env, toSun, sunColour, e0), f1 = SkyColour(env, toSun, sunColour, e1);
    // Each segment is a core triangle and a ring quad cut in two. The ring's inner corners are
    // bright and its outer ones carry the plain sky colour, so interpolation makes the fade.
    vertex(clipOf(sun), bright), vertex(clipOf(c0), bright), vertex(clipOf(c1), bright);
    vertex(clipOf(c0), bright), vertex(clipOf(e0), f0), vertex(clipOf(e1), f1);
    vertex(clipOf(c0), bright), vertex(clipOf(e1), f1), vertex(clipOf(c1), bright);
  }
}

}  // namespace sky::render
