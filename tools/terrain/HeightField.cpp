#include "HeightField.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace sky::terrain {
namespace {

// Only integer hashing, +, *, / and sqrt below, so the output is byte-identical everywhere.
float Hash01(std::int32_t x, std::int32_t z, unsigned seed) {
  std::uint32_t h = std::uint32_t(x) * 0x8da6b343u ^ std::uint32_t(z) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return float(h & 0xffffffu) / float(0xffffff);
}

float Smooth(float t) { return t * t * (3 - 2 * t); }

// 0 at a, 1 at b (either order).
float SmoothStep(float a, float b, float v) { return Smooth(std::clamp((v - a) / (b - a), 0.0f, 1.0f)); }

float ValueNoise(float x, float z, unsigned seed) {
  const float fx = std::floor(x), fz = std::floor(z);
  const auto ix = std::int32_t(fx), iz = std::int32_t(fz);
  const float u = Smooth(x - fx), v = Smooth(z - fz);
  const float a = Hash01(ix, iz, seed), b = Hash01(ix + 1, iz, seed);
  const float c = Hash01(ix, iz + 1, seed), d = Hash01(ix + 1, iz + 1, seed);
  return (a + (b - a) * u) * (1 - v) + (c + (d - c) * u) * v;
}

// 0..1, large features first.
float Fbm(float x, float z, unsigned seed) {
  float sum = 0, amplitude = 0.5f, norm = 0, frequency = 1;
  for (int octave = 0; octave < 5; ++octave) {
    sum += amplitude * ValueNoise(x * frequency, z * frequency, seed + unsigned(octave) * 101u);
    norm += amplitude;
    amplitude *= 0.5f;
    frequency *= 2.03f;
  }
  return sum / norm;
}

// The island's shape: a noisy circle with a bay on the south side for the harbour.
constexpr glm::vec2 kIslandCentre{200, 450};
constexpr float kIslandRadius = 1650;
constexpr glm::vec2 kBayCentre{620, -1010};
constexpr float kBayRadius = 280;
// The level plain: an ellipse around the levels' area (x -330..530, z -390..890), flat at kPlainHeight.
constexpr glm::vec2 kPlainCentre{100, 250}, kPlainRadii{430, 640};
// The test hill: 15 m above the plain at (0, 150), (1 - (r/120)^2)^2 falloff, as the flight tests' hill.
constexpr glm::vec2 kHill{0, 150};
constexpr float kHillRadius = 120, kHillHeight = 15;
constexpr glm::vec2 kLakeCentre{640, 1080};
constexpr glm::vec2 kGreatWood{-560, 920};
constexpr float kLakeRadius = 170;

float RectDistance(glm::vec4 r, glm::vec2 p) {
  const float dx = std::max({r.x - p.x, 0.0f, p.x - r.z}), dz = std::max({r.y - p.y, 0.0f, p.y - r.w});
  return std::sqrt(dx * dx + dz * dz);
}

float PlainDistance(glm::vec2 p) {
  const glm::vec2 e = (p - kPlainCentre) / kPlainRadii;
  return (std::sqrt(e.x * e.x + e.y * e.y) - 1) * kPlainRadii.x;  // metres outside, roughly
}

float PathHeight(const Path& path, glm::vec2 p, float* distance) {
  float along = 0;
  *distance = DistanceToPath(path, p, &along);
  const size_t i = std::min(size_t(along), path.points.size() - 2);
  const float t = along - float(i);
  return path.heights[i] + (path.heights[i + 1] - path.heights[i]) * t;
}

// The pass through the northern mountains: a valley floor the levels may fly, never above 45 m.
const Path& Pass() {
  static const Path pass{"Pass", {{100, 860}, {160, 1300}, {120, 1750}, {60, 2150}}, {10, 36, 45, 8}, 100};
  return pass;
}

float MountainMask(float x, float z) {
  return std::max(SmoothStep(1150, 1800, z), SmoothStep(-1020, -1300, x));
}

float CoastDistance(const HeightFieldSettings& field, glm::vec2 p) {
  const float radius = kIslandRadius + 1000 * (Fbm(p.x / 900 + 3, p.y / 900 + 5, field.seed + 3) - 0.5f);
  const float island = radius - glm::length(p - kIslandCentre);
  return std::min(island, glm::length(p - kBayCentre) - kBayRadius);
}

}  // namespace

float DistanceToPath(const Path& path, glm::vec2 p, float* along) {
  float best = 1e30f, bestAlong = 0;
  for (size_t i = 0; i + 1 < path.points.size(); ++i) {
    const glm::vec2 a = path.points[i], b = path.points[i + 1];
    const glm::vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    const float d = glm::length(p - (a + ab * t));
    if (d < best) best = d, bestAlong = float(i) + t;
  }
  if (along) *along = bestAlong;
  return best;
}

const std::vector<Path>& Roads() {
  static const std::vector<Path> roads = [] {
    std::vector<Path> r;
    // Town streets: three along x, three across.
    for (float z : {-330.0f, -440.0f, -540.0f}) r.push_back({"Street", {{250, z}, {860, z}}, {10, 10}, 9});
    for (float x : {330.0f, 790.0f}) r.push_back({"Street", {{x, -330}, {x, -540}}, {10, 10}, 9});
    r.push_back({"HarbourStreet", {{560, -330}, {560, -560}, {560, -600}, {560, -650}}, {10, 10, 8, 2.5f}, 9});
    r.push_back({"Quay", {{420, -655}, {830, -655}}, {2.5f, 2.5f}, 9});
    r.push_back({"WestRoad", {{250, -440}, {150, -340}, {-150, -220}, {-420, 20}, {-690, 40}}, {10, 10, 10, 10, 12}, 8});
    r.push_back({"BaseRoad", {{-150, -220}, {-40, -60}, {-45, -14}}, {10, 10, 10}, 8});
    r.push_back({"FarmRoad",
                 {{860, -440}, {1000, -300}, {1150, -150}, {1180, 200}, {1150, 460}, {1110, 760}, {1050, 1020},
                  {900, 1180}},
                 {10, 11, 12, 12, 12, 10, 8, 7}, 8});
    r.push_back({"LakeRoad", {{330, 760}, {470, 960}, {520, 1010}}, {10, 7, 6}, 8});
    const Path& pass = Pass();
    r.push_back({"PassRoad", pass.points, {10, 36, 45, 9}, 8});
    return r;
  }();
  return roads;
}

const Path& River() {
  static const Path river{"River",
                          {{760, 1130}, {1000, 1020}, {1250, 900}, {1500, 820}, {1750, 760}, {2150, 700}},
                          {0, 0, 0, 0, 0, 0},
                          18};
  return river;
}

const std::vector<glm::vec3>& KeepClear() {
  static const std::vector<glm::vec3> points = {
      {0, 0, 70},      {0, -150, 30},  {20, 0, 30},    {320, 0, 30},   {0, 150, 45},   {-30, 0, 30},
      {-250, 0, 30},   {60, -20, 30},  {60, -120, 30}, {0, 120, 25},   {0, 260, 35},   {120, 380, 25},
      {240, 500, 25},  {-60, 100, 15}, {60, 200, 15},  {0, 320, 25},   {-80, 420, 30}, {-40, 520, 25},
      {0, 620, 35},    {0, -30, 30},   {-50, 150, 25}, {70, 260, 25},  {-150, 100, 20}, {-38, 6, 30},
      // Chapter 2's starts and pads: the lake road, the wood's edge, the pass, the farm road, the lookout hill,
      // the north-east shore and its hill, the airfield's north apron, the valley's mouth, the plateau road.
      {400, 860, 25},  {-320, 650, 25}, {120, 880, 25}, {1110, 765, 25}, {1570, 700, 25}, {1670, 1350, 25},
      {1580, 1060, 25}, {-950, 520, 25}, {-1060, 1170, 25}, {920, 1150, 25},
  };
  return points;
}

const std::vector<Area>& Areas() {
  static const std::vector<Area> areas = {
      {"Town", {250, -600, 860, -280}, 10},
      {"Harbour", {420, -735, 830, -640}, 2.5f},
      {"Airfield", {-1000, -460, -680, 560}, 12},
      {"Farms", {900, -260, 1460, 460}, 12},
  };
  return areas;
}

const Area& AreaNamed(const char* name) {
  for (const Area& a : Areas())
    if (std::string(a.name) == name) return a;
  throw std::logic_error(std::string("no area named ") + name);
}

float WorldHeight(const HeightFieldSettings& field, float x, float z) {
  const glm::vec2 p{x, z};
  // Rolling hills everywhere, mountains in the north and the west.
  const float hills = Fbm(x / 340, z / 340, field.seed);
  const float ridge = 1 - std::fabs(2 * Fbm(x / 520 + 9, z / 520 + 3, field.seed + 7) - 1);
  const float mask = MountainMask(x, z);
  const float natural = 14 + 70 * SmoothStep(0.3f, 0.75f, hills) + mask * (60 + 270 * ridge * ridge);

  // Flat places pull the ground to their height, blended by how close they are.
  float weightSum = 0, heightSum = 0, flat = 0;
  auto pull = [&](float distance, float falloff, float height, float strength = 1) {
    const float w = (1 - SmoothStep(0, falloff, distance)) * strength;
    if (w <= 0) return;
    weightSum += w, heightSum += w * height, flat = std::max(flat, w);
  };
  pull(std::max(PlainDistance(p), 0.0f), 260, kPlainHeight);
  for (const Area& a : Areas())
    if (std::string(a.name) != "Harbour")
      pull(RectDistance(a.rect, p), 140, a.height);
  for (const Path& road : Roads()) {
    float d = 0;
    const float h = PathHeight(road, p, &d);
    pull(std::max(d - road.width * 0.5f - 6, 0.0f), 45, h);
  }
  {
    float d = 0;
    const float h = PathHeight(Pass(), p, &d);
    pull(std::max(d - Pass().width * 0.5f, 0.0f), 170, h);
  }
  float h = natural;
  if (weightSum > 0) h = natural + (heightSum / weightSum - natural) * flat;

  const glm::vec2 hp = p - kHill;
  const float r2 = glm::dot(hp, hp) / (kHillRadius * kHillRadius);
  if (r2 < 1) h = std::max(h, kPlainHeight + kHillHeight * (1 - r2) * (1 - r2));

  // Water cuts in: the lake's bowl, the river's bed, the coast with beaches (cliffs under the mountains).
  const float lake = glm::length(p - kLakeCentre) - kLakeRadius;
  // (Each cut rises steeply beyond its banks so it leaves the hills and mountains alone.)
  h = std::min(h, lake < 0 ? std::max(-6.0f, -0.6f + lake * 0.06f)
                           : -0.6f + std::min(lake, 150.0f) * 0.07f + std::max(0.0f, lake - 150) * 2);
  const float river = std::max(0.0f, DistanceToPath(River(), p) - 9);
  h = std::min(h, -2.0f + std::min(river, 40.0f) * 0.3f + std::max(0.0f, river - 40) * 2);
  const float coast = CoastDistance(field, p);
  const float steep = 0.12f + 1.4f * mask;
  const float cap = coast < 0 ? std::max(-28.0f, -0.6f + coast * 0.07f)
                              : (coast < 80 ? -0.6f + coast * 0.05f : 3.4f + (coast - 80) * steep);
  h = std::min(h, cap);
  // The harbour's quay: paved ground at 2.5 m right to the water's edge.
  const Area& harbour = AreaNamed("Harbour");
  const float quay = 1 - SmoothStep(0, 10, RectDistance(harbour.rect, p));
  h += (harbour.height - h) * quay;
  return std::clamp(h, field.baseHeight, field.baseHeight + field.heightRange);
}

Ground GroundAt(const HeightFieldSettings& field, float x, float z, float height, float slope) {
  const glm::vec2 p{x, z};
  Ground g;
  const float rock = std::clamp((slope - 0.55f) * 3.0f, 0.0f, 1.0f);
  const float sand = std::clamp((4.2f - height) / 2.5f, 0.0f, 1.0f) * (1 - rock);
  const float snow = std::clamp((height - 290) / 40, 0.0f, 1.0f) * (1 - rock * 0.5f) * (1 - sand);
  // The quay is paved along the water; the rest of the harbour is grass between its warehouses.
  glm::vec4 quay = AreaNamed("Harbour").rect;
  quay.w = quay.y + 40;
  const float paved = 1 - SmoothStep(0, 6, RectDistance(quay, p));
  // Meadows vary: patches of dry grass (a touch of sand) and stony ground (a touch of rock) break up the green.
  const float dry = SmoothStep(0.5f, 0.7f, Fbm(x / 160 + 31, z / 160 + 7, field.seed + 11)) * 0.22f;
  const float stony = SmoothStep(0.55f, 0.75f, Fbm(x / 90 + 3, z / 90 + 41, field.seed + 13)) * 0.16f;
  const float grass = std::max(0.0f, 1 - rock - sand - snow);
  g.layers = {sand + grass * dry, grass * (1 - dry - stony), rock + grass * stony, snow};
  g.layers = g.layers * (1 - paved) + glm::vec4(0, 0, paved, 0);
  g.layers /= std::max(g.layers.x + g.layers.y + g.layers.z + g.layers.w, 1e-6f);

  // Trees: none in water, on beaches, roads, rivers, built-up places, pads or bare rock; few on the plain.
  float w = SmoothStep(0.35f, 0.62f, Fbm(x / 250 + 11, z / 250 + 17, field.seed + 5));
  w = 0.015f + 0.95f * w;
  // The great wood on the western hills, between the airfield and the mountains: dense all through.
  w = std::max(w, 1 - SmoothStep(250, 430, glm::length(p - kGreatWood)));
  if (PlainDistance(p) < 0) w = 0.035f;
  w *= SmoothStep(3.5f, 6.0f, height) * (1 - SmoothStep(240, 290, height)) * (1 - rock);
  for (const Path& road : Roads())
    if (DistanceToPath(road, p) < road.width * 0.5f + 7) w = 0;
  if (DistanceToPath(River(), p) < 20) w = 0;
  if (glm::length(p - kLakeCentre) < kLakeRadius + 20) w = 0;
  for (const Area& a : Areas())
    if (RectDistance(a.rect, p) < 14) w = 0;
  for (const glm::vec3& k : KeepClear())
    if (glm::length(p - glm::vec2(k.x, k.y)) < k.z) w = 0;
  g.treeWeight = std::clamp(w, 0.0f, 1.0f);
  return g;
}

std::vector<float> BuildHeights(const HeightFieldSettings& field) {
  std::vector<float> heights(size_t(field.samples) * size_t(field.samples));
  for (int row = 0; row < field.samples; ++row)
    for (int column = 0; column < field.samples; ++column)
      heights[size_t(row) * size_t(field.samples) + size_t(column)] =
          WorldHeight(field, field.cornerX + float(column) * field.spacing, field.cornerZ + float(row) * field.spacing) -
          field.baseHeight;
  return heights;
}

}  // namespace sky::terrain
