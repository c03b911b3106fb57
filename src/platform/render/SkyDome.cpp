#include "platform/render/SkyDome.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace sky::render {
namespace {

constexpr int kSegments = 32;
// Elevations of the rings in degrees, closer together near the horizon where the gradient bends most.
constexpr float kRings[] = {-90, -30, -9.6f, -5, -2, 0, 0.6f, 1.6f, 4, 8, 14, 22, 32, 45, 60, 75, 90};
constexpr float kDiscCore = 1.4f, kDiscEdge = 2.6f;  // degrees from the sun's centre: full, then faded out

glm::vec3 Direction(float elevation, float azimuth) {
  const float e = glm::radians(elevation), a = glm::radians(azimuth);
  return {std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a)};
}

}  // namespace

glm::vec3 SkyColour(const Environment& env, glm::vec3 toSun, glm::vec3 sunColour, glm::vec3 dir) {
  glm::vec3 colour = dir.y >= 0 ? glm::mix(env.skyHorizon, env.skyZenith, std::sqrt(dir.y))
                                : glm::mix(env.skyHorizon, env.groundColour, std::clamp(-dir.y * 6.0f, 0.0f, 1.0f));
  const float sun = std::max(glm::dot(dir, toSun), 0.0f);
  const float s4 = sun * sun * sun * sun;
  return colour + sunColour * (s4 * s4 * s4 * 0.12f);
}

void BuildSkyDome(const Environment& env, glm::vec3 toSun, glm::vec3 sunColour, std::vector<Vertex>& out) {
  out.clear();
  auto vertex = [&](glm::vec3 dir, glm::vec3 colour) {
    Vertex v;
    v.position = dir;
    v.colour = glm::vec4(colour, 1);
    out.push_back(v);
  };
  auto skyVertex = [&](glm::vec3 dir) { vertex(dir, SkyColour(env, toSun, sunColour, dir)); };
  const int rings = int(std::size(kRings));
  for (int r = 0; r + 1 < rings; ++r)
    for (int s = 0; s < kSegments; ++s) {
      const float a0 = 360.0f * float(s) / kSegments, a1 = 360.0f * float(s + 1) / kSegments;
      const glm::vec3 p00 = Direction(kRings[r], a0), p01 = Direction(kRings[r], a1);
      const glm::vec3 p10 = Direction(kRings[r + 1], a0), p11 = Direction(kRings[r + 1], a1);
      for (glm::vec3 p : {p00, p10, p11, p00, p11, p01}) skyVertex(p);
    }
  // The sun's disc: a bright core and a ring that fades into the dome's colour.
  const glm::vec3 sun = glm::normalize(toSun);
  const glm::vec3 side = glm::normalize(glm::cross(std::abs(sun.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), sun));
  const glm::vec3 up = glm::cross(sun, side);
  const glm::vec3 bright = SkyColour(env, toSun, sunColour, sun) + sunColour * 1.2f;
  auto around = [&](float degrees, float angle) {
    const float d = glm::radians(degrees), a = glm::radians(angle);
    return glm::normalize(sun * std::cos(d) + (side * std::cos(a) + up * std::sin(a)) * std::sin(d));
  };
  constexpr int kDisc = 16;
  for (int s = 0; s < kDisc; ++s) {
    const float a0 = 360.0f * float(s) / kDisc, a1 = 360.0f * float(s + 1) / kDisc;
    const glm::vec3 c0 = around(kDiscCore, a0), c1 = around(kDiscCore, a1);
    const glm::vec3 e0 = around(kDiscEdge, a0), e1 = around(kDiscEdge, a1);
    vertex(sun, bright), vertex(c0, bright), vertex(c1, bright);
    vertex(c0, bright), vertex(e0, SkyColour(env, toSun, sunColour, e0)), vertex(e1, SkyColour(env, toSun, sunColour, e1));
    vertex(c0, bright), vertex(e1, SkyColour(env, toSun, sunColour, e1)), vertex(c1, bright);
  }
}

}  // namespace sky::render
