#include "Places.h"

#include "platform/render/Mesh.h"
#include "platform/render/ModelFile.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>

namespace sky::terrain {
namespace {

using Json = nlohmann::ordered_json;

// The buildings and objects the places use, as skyhook-meshes draws them: footprint (x wide, z deep, front +Z)
// and height, for colliders and spacing. Keep in step with tools/meshes/WorldModels.cpp.
struct Kind {
  const char* mesh;
  const char* lowMesh;  // "" for none
  float width, depth, height;
};
const Kind kHouse{"house.glb", "house_low.glb", 8, 6, 6.6f};
const Kind kShop{"shop.glb", "shop_low.glb", 10, 8, 5.5f};
const Kind kApartment{"apartment.glb", "apartment_low.glb", 12, 10, 15};
const Kind kTower{"tower.glb", "tower_low.glb", 8, 8, 18.4f};
const Kind kChurch{"church.glb", "", 10, 18, 10};
const Kind kWarehouse{"warehouse.glb", "", 20, 14, 9};
const Kind kHospital{"hospital.glb", "", 32, 20, 14.4f};  // up to the roof pad's surface, where a helicopter lands
const Kind kBarn{"barn.glb", "", 12, 16, 9};
const Kind kSilo{"silo.glb", "", 6, 6, 14};
const Kind kControlTower{"control_tower.glb", "", 6, 6, 20};
const Kind kHangar{"hangar.glb", "", 18, 22, 8};
const Kind kLighthouse{"lighthouse.glb", "", 6, 6, 22};
const Kind kFuelTank{"fuel_tank.glb", "", 10, 10, 7};

// Wall tints that keep a street from looking stamped; a few only, since each one is its own instanced draw.
const char* const kTints[] = {"#ffffff", "#f3dcc0", "#dfe8f0", "#f0d0c8"};

std::uint32_t Hash(std::uint32_t a, std::uint32_t b) {
  std::uint32_t h = a * 0x8da6b343u ^ b * 0xd8163841u ^ 0x2545f491u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}
float Hash01(std::uint32_t a, std::uint32_t b) { return float(Hash(a, b) & 0xffffffu) / float(0xffffff); }

double Round(float v, double step = 0.01) { return std::round(double(v) / step) * step; }
Json Vec(glm::vec3 v) { return Json::array({Round(v.x), Round(v.y), Round(v.z)}); }

Json Transform(glm::vec3 position, float yaw = 0, glm::vec3 scale = glm::vec3(1)) {
  Json t = {{"position", Vec(position)}};
  if (yaw != 0) t["rotation"] = Json::array({0, Round(yaw, 0.1), 0});
  if (scale != glm::vec3(1)) t["scale"] = Vec(scale);
  return t;
}

Json Renderer(const std::string& mesh, const std::string& low = "", const char* tint = nullptr, float lod = 200) {
  Json r = {{"type", "MeshRenderer"}, {"mesh", mesh}};
  if (!low.empty()) r["lowMesh"] = low, r["lodDistance"] = lod;
  if (tint && std::string(tint) != "#ffffff") r["color"] = tint;
  return r;
}

Json Box(glm::vec3 size, glm::vec3 centre) {
  return {{"type", "BoxCollider"}, {"size", Vec(size)}, {"center", Vec(centre)}};
}

Json Group(const std::string& name, Json children, const std::string& comment = "") {
  Json g = {{"name", name}};
  if (!comment.empty()) g["comment"] = comment;
  g["children"] = std::move(children);
  return g;
}

class Builder {
 public:
  explicit Builder(const GroundSampler& ground) : ground_(ground) {}

  // A building standing on the lowest ground under it (its base sinks into slopes), with a box to hit.
  Json Building(const std::string& name, const Kind& k, float x, float z, float yaw, const char* tint = nullptr) {
    const float y = ground_.LowestUnder(x, z, k.width * 0.5f, k.depth * 0.5f, yaw) - 0.2f;
    const float h = k.height + 0.2f;
    Json n = {{"name", name}, {"transform", Transform({x, y, z}, yaw)}};
    n["components"] = Json::array({Renderer(k.mesh, k.lowMesh, tint), Box({k.width, h, k.depth}, {0, h * 0.5f, 0})});
    return n;
  }
  Json Decor(const std::string& name, const std::string& mesh, glm::vec3 at, float yaw = 0, glm::vec3 scale = glm::vec3(1)) {
    Json n = {{"name", name}, {"transform", Transform(at, yaw, scale)}};
    n["components"] = Json::array({Renderer(mesh)});
    return n;
  }
  float Ground(float x, float z) const { return ground_.HeightAt(x, z); }

 private:
  const GroundSampler& ground_;
};

bool NearRoad(glm::vec2 p, float margin) {
  for (const Path& road : Roads())
    if (DistanceToPath(road, p) < road.width * 0.5f + margin) return true;
  return false;
}

bool Clear(glm::vec2 p, float radius) {
  for (const glm::vec3& k : KeepClear())
    if (glm::length(p - glm::vec2(k.x, k.y)) < k.z + radius) return false;
  return true;
}

Json Town(Builder& b) {
  Json houses = Json::array();
  int count = 0;
  // Both sides of the three streets along x; the middle of town builds higher.
  const float crossings[] = {330, 560, 790};
  const struct { float z; int sides; } streets[] = {{-330, 2}, {-440, 2}, {-540, 1}};
  for (const auto& street : streets)
    for (int side = 0; side < street.sides; ++side) {
      const float dir = side == 0 ? 1.0f : -1.0f;  // north side first
      float x = 262;
      while (x < 850) {
        const std::uint32_t id = std::uint32_t(count * 31 + side);
        const float centre = 1 - std::min(1.0f, std::fabs(x - 560) / 260);
        const float pick = Hash01(id, 7) + centre * 0.7f - (street.z < -500 ? 0.4f : 0.0f);
        const Kind& k = pick > 1.25f ? kTower : pick > 0.95f ? kApartment : pick > 0.55f ? kShop : kHouse;
        const float half = k.width * 0.5f;
        bool blocked = false;
        for (float c : crossings)
          if (std::fabs(x + half - c) < half + 10) blocked = true;
        // The hospital and the church have their own plots.
        if (street.z == -330 && side == 0 && x + half > 640 && x < 760) blocked = true;
        if (street.z == -330 && side == 1 && x + half > 420 && x < 480) blocked = true;
        if (blocked) {
          x += 6;
          continue;
        }
        const float z = street.z + dir * (4.5f + 4 + k.depth * 0.5f);
        houses.push_back(b.Building("Building" + std::to_string(++count), k, x + half, z, side == 0 ? 180.0f : 0.0f,
                                    kTints[Hash(id, 3) % 4]));
        x += k.width + 5 + 8 * Hash01(id, 9);
      }
    }
  houses.push_back(b.Building("Church", kChurch, 450, -330 - 4.5f - 4 - kChurch.depth * 0.5f, 0));
  Json hospital = b.Building("Hospital", kHospital, 700, -330 + 4.5f + 4 + kHospital.depth * 0.5f, 180);
  hospital["comment"] = "The hospital; its roof pad is 14.3 m above its base, where rescues end.";
  Json parks = Json::array();
  for (int i = 0; i < 6; ++i) {
    const float x = 300 + 100 * float(i), z = -490;
    if (NearRoad({x, z}, 4)) continue;
    parks.push_back(b.Decor("Fountain" + std::to_string(i), "fountain.glb", {x, b.Ground(x, z), z}));
    break;
  }
  return Group("Town", Json::array({Group("Buildings", houses), hospital, Group("Squares", parks)}),
               "Streets of houses, shops, apartment blocks and offices around a main street, a church and the hospital.");
}

Json Harbour(Builder& b) {
  Json nodes = Json::array();
  const Area& h = AreaNamed("Harbour");
  const float edge = h.rect.y;  // the quay's water edge (-Z side)
  // The quay wall: a concrete block along the water.
  const float length = h.rect.z - h.rect.x;
  nodes.push_back({{"name", "QuayWall"},
                   {"transform", Transform({(h.rect.x + h.rect.z) * 0.5f, -4, edge}, 0, {length, 6.6f, 4})},
                   {"components", Json::array({Renderer("block.glb"), Box({1, 1, 1}, {0, 0.5f, 0})})}});
  int boat = 0;
  for (float x : {480.0f, 620.0f, 760.0f}) {
    nodes.push_back({{"name", "Pier" + std::to_string(int(x))},
                     {"transform", Transform({x, 0, edge - 2})},
                     {"components", Json::array({Renderer("pier.glb"), Box({5, 1, 60}, {0, 2.2f, -30})})}});
    for (float side : {-1.0f, 1.0f}) {
      const std::uint32_t id = std::uint32_t(boat++);
      const bool sail = Hash01(id, 21) > 0.5f;
      const float z = edge - 16 - 30 * Hash01(id, 22);
      Json n = b.Decor("Boat" + std::to_string(boat), sail ? "boat_sail.glb" : "boat_fishing.glb",
                       {x + side * 9, 0, z}, 180 + 8 * (Hash01(id, 23) - 0.5f));
      n["components"].push_back(Box({4, 3, 12}, {0, 1, 0}));
      nodes.push_back(n);
    }
  }
  // Moored further out in the bay.
  for (int i = 0; i < 5; ++i) {
    const float a = 0.6f + 0.45f * float(i), r = 120 + 40 * Hash01(std::uint32_t(i), 31);
    const glm::vec2 p = glm::vec2(620, -1010) + glm::vec2(std::cos(a), std::sin(a)) * r;
    nodes.push_back(b.Decor("Moored" + std::to_string(i), i % 2 ? "boat_sail.glb" : "boat_fishing.glb",
                            {p.x, 0, p.y}, 360 * Hash01(std::uint32_t(i), 32)));
  }
  for (int i = 0; i < 3; ++i)
    nodes.push_back(b.Building("Warehouse" + std::to_string(i + 1), kWarehouse, 455 + 150 * float(i), -690, 0,
                               kTints[(i + 1) % 4]));
  nodes.push_back(b.Building("FuelTank1", kFuelTank, 800, -700, 0));
  for (int i = 0; i < 4; ++i)
    nodes.push_back(b.Decor("Crates" + std::to_string(i), "cargo_crate.glb",
                            {520 + 18 * float(i), b.Ground(520 + 18 * float(i), -668), -668}, 15 * float(i)));
  // A lighthouse on the bay's eastern headland: the first dry ground walking in from the sea.
  glm::vec2 p{1010, -1060};
  for (int i = 0; i < 60 && b.Ground(p.x, p.y) < 4; ++i) p += glm::normalize(glm::vec2(200, 450) - p) * 8.0f;
  nodes.push_back(b.Building("Lighthouse", kLighthouse, p.x, p.y, 0));
  return Group("Harbour", nodes, "The quay on the bay south of town: piers, fishing and sailing boats, warehouses, a lighthouse.");
}

Json Airfield(Builder& b) {
  Json nodes = Json::array();
  const Area& a = AreaNamed("Airfield");
  const float x = -840, z = (a.rect.y + a.rect.w) * 0.5f;
  nodes.push_back({{"name", "Runway"},
                   {"transform", Transform({x, b.Ground(x, z) + 0.05f, z})},
                   {"components", Json::array({Renderer("runway.glb")})}});
  nodes.push_back({{"name", "Apron"},
                   {"transform", Transform({-745, b.Ground(-745, 200) + 0.04f, 200}, 0, {60, 0.1f, 170})},
                   {"components", Json::array({Renderer("block.glb", "", "#9a9c9e")})}});
  for (int i = 0; i < 3; ++i)
    nodes.push_back(b.Building("Hangar" + std::to_string(i + 1), kHangar, -730, 140 + 60 * float(i), 270));
  nodes.push_back(b.Building("ControlTower", kControlTower, -735, 20, 270));
  nodes.push_back(b.Building("FuelTank", kFuelTank, -720, -60, 0));
  nodes.push_back(b.Decor("Windsock", "flag.glb", {-800, b.Ground(-800, -380), -380}));
  return Group("Airfield", nodes, "A runway along z west of the plain, hangars, the control tower and fuel.");
}

Json Farms(Builder& b) {
  Json nodes = Json::array();
  const Area& a = AreaNamed("Farms");
  const char* crops[] = {"#d8c060", "#8fb850", "#b89a60", "#c8d070", "#7ea048"};
  int field = 0;
  for (float z = a.rect.y + 50; z < a.rect.w - 40; z += 100)
    for (float x = a.rect.x + 60; x < a.rect.z - 50; x += 120) {
      const glm::vec2 p{x, z};
      if (NearRoad(p, 62)) continue;
      const std::uint32_t id = std::uint32_t(field++);
      // On the highest ground under it: a field a little proud at one edge reads fine, one half buried does not.
      float top = -1e9f;
      for (float dx = -50; dx <= 50; dx += 10)
        for (float dz = -50; dz <= 50; dz += 10) top = std::max(top, b.Ground(x + dx, z + dz));
      Json n = {{"name", "Field" + std::to_string(field)},
                {"transform", Transform({x, top + 0.1f, z}, Hash01(id, 41) > 0.5f ? 90.0f : 0.0f, {1, 1, 0.8f})},
                {"components", Json::array({Renderer("field.glb", "", crops[Hash(id, 42) % 5])})}};
      nodes.push_back(n);
    }
  const glm::vec2 farms[] = {{1080, -120}, {1250, 120}, {1085, 330}};
  for (int i = 0; i < 3; ++i) {
    const glm::vec2 f = farms[i];
    const std::string n = std::to_string(i + 1);
    nodes.push_back(b.Building("Farmhouse" + n, kHouse, f.x, f.y, 90, kTints[i % 4]));
    nodes.push_back(b.Building("Barn" + n, kBarn, f.x + 4, f.y + 22, 90));
    nodes.push_back(b.Building("Silo" + n, kSilo, f.x - 12, f.y + 30, 0));
  }
  return Group("Farms", nodes, "Fields of five crops around three farmsteads east of town.");
}

// Where a road crosses the river: the bridge's centre and its heading.
bool Crossing(const Path& road, const Path& river, glm::vec2& at, float& yaw, float& height) {
  for (size_t i = 0; i + 1 < road.points.size(); ++i)
    for (size_t j = 0; j + 1 < river.points.size(); ++j) {
      const glm::vec2 p = road.points[i], r = road.points[i + 1] - p, q = river.points[j], s = river.points[j + 1] - q;
      const float den = r.x * s.y - r.y * s.x;
      if (std::fabs(den) < 1e-6f) continue;
      const float t = ((q.x - p.x) * s.y - (q.y - p.y) * s.x) / den;
      const float u = ((q.x - p.x) * r.y - (q.y - p.y) * r.x) / den;
      if (t < 0 || t > 1 || u < 0 || u > 1) continue;
      at = p + r * t;
      yaw = glm::degrees(std::atan2(r.x, r.y));
      height = road.heights[i] + (road.heights[i + 1] - road.heights[i]) * t;
      return true;
    }
  return false;
}

struct BridgeSpan {
  glm::vec2 at;
  float yaw, height;
};
std::vector<BridgeSpan> Bridges() {
  std::vector<BridgeSpan> out;
  for (const Path& road : Roads()) {
    BridgeSpan s{};
    if (Crossing(road, River(), s.at, s.yaw, s.height)) out.push_back(s);
  }
  return out;
}

Json BridgesAndPower(Builder& b) {
  Json nodes = Json::array();
  int i = 0;
  for (const BridgeSpan& s : Bridges()) {
    Json n = {{"name", "Bridge" + std::to_string(++i)},
              {"transform", Transform({s.at.x, s.height + 0.2f, s.at.y}, s.yaw)},
              {"components", Json::array({Renderer("bridge.glb"), Box({10, 1.2f, 96}, {0, -0.6f, 0})})}};
    nodes.push_back(n);
  }
  // The power line from the town to the airfield: pylons every ~95 m, three sagging cables between them.
  Json pylons = Json::array();
  const glm::vec2 from{250, -300}, to{-680, -330};
  const int spans = 10;
  const float yaw = glm::degrees(std::atan2(to.x - from.x, to.y - from.y));
  const glm::vec2 side = glm::normalize(glm::vec2(to.y - from.y, -(to.x - from.x)));
  std::vector<glm::vec3> tops;
  for (int k = 0; k <= spans; ++k) {
    const glm::vec2 p = from + (to - from) * (float(k) / float(spans));
    const float y = b.Ground(p.x, p.y) - 0.3f;
    Json n = b.Decor("Pylon" + std::to_string(k + 1), "pylon.glb", {p.x, y, p.y}, yaw + 90);
    n["components"].push_back(Box({6, 24, 2}, {0, 12, 0}));
    pylons.push_back(n);
    tops.push_back({p.x, y, p.y});
  }
  Json cables = Json::array();
  const float arms[3][2] = {{-5, 20}, {5, 20}, {0, 23.5f}};  // side offset, height on the pylon
  for (int c = 0; c < 3; ++c) {
    Json points = Json::array();
    for (size_t k = 0; k + 1 < tops.size(); ++k)
      for (int step = 0; step < 4; ++step) {
        const float t = float(step) / 4;
        const glm::vec3 a = tops[k], e = tops[k + 1];
        glm::vec3 p = a + (e - a) * t;
        p += glm::vec3(side.x, 0, side.y) * arms[c][0];
        p.y += arms[c][1] - 3.5f * 4 * t * (1 - t);  // the sag
        points.push_back(Vec(p));
      }
    const glm::vec3 last = tops.back() + glm::vec3(side.x * arms[c][0], arms[c][1], side.y * arms[c][0]);
    points.push_back(Vec(last));
    cables.push_back({{"name", "Cable" + std::to_string(c + 1)},
                      {"components", Json::array({{{"type", "LineRenderer"}, {"positions", points}, {"width", 0.22},
                                                   {"color", "#2a2c30"}, {"useWorldSpace", true}}})}});
  }
  nodes.push_back(Group("PowerLine", Json::array({Group("Pylons", pylons), Group("Cables", cables)})));
  return Group("Crossings", nodes, "The bridge where the farm road crosses the river, and the power line.");
}

Json Base(Builder& b) {
  // The heliport around the levels' start pad, as it stood on the old ground.
  Json nodes = Json::array();
  nodes.push_back(b.Building("Hangar", kHangar, -38, 6, 90));
  nodes.push_back(b.Building("Tower", kTower, 34, 22, 0));
  nodes.push_back(b.Decor("Flag", "flag.glb", {12, b.Ground(12, -8), -8}));
  nodes.push_back(b.Building("House1", kHouse, -90, -70, 25));
  nodes.push_back(b.Building("House2", kHouse, -104, -52, 70));
  nodes.push_back(b.Building("House3", kHouse, 190, 120, -30));
  return Group("Base", nodes, "The heliport by the start pad.");
}

Json Rocks(Builder& b, const GroundSampler& g) {
  Json nodes = Json::array();
  const char* meshes[] = {"rock.glb", "rock_flat.glb", "rock_tall.glb"};
  int placed = 0;
  for (std::uint32_t i = 0; i < 6000 && placed < 140; ++i) {
    const float x = -1500 + 3400 * Hash01(i, 51), z = -1250 + 3400 * Hash01(i, 52);
    const float h = g.HeightAt(x, z);
    const float dx = g.HeightAt(x + 6, z) - g.HeightAt(x - 6, z), dz = g.HeightAt(x, z + 6) - g.HeightAt(x, z - 6);
    const float slope = std::sqrt(dx * dx + dz * dz) / 12;
    // On steep slopes and now and then on beaches and hills; never on roads, places or pads.
    const bool beach = h > 0.6f && h < 3.5f && Hash01(i, 53) < 0.35f;
    if (!(slope > 0.45f || beach || (h > 20 && Hash01(i, 54) < 0.04f))) continue;
    if (h < 0.6f || NearRoad({x, z}, 8) || !Clear({x, z}, 10)) continue;
    bool inArea = false;
    for (const Area& a : Areas())
      if (x > a.rect.x - 20 && x < a.rect.z + 20 && z > a.rect.y - 20 && z < a.rect.w + 20) inArea = true;
    if (inArea) continue;
    const float s = 1 + 3 * Hash01(i, 55);
    nodes.push_back(b.Decor("Rock" + std::to_string(++placed), meshes[Hash(i, 56) % 3], {x, h - 0.3f * s, z},
                            360 * Hash01(i, 57), {s, s * (0.7f + 0.5f * Hash01(i, 58)), s}));
  }
  return Group("Rocks", nodes, "Boulders on steep ground, beaches and hills.");
}

Json Clouds(Builder& b) {
  Json nodes = Json::array();
  const char* meshes[] = {"cloud_a.glb", "cloud_b.glb", "cloud_c.glb"};
  for (std::uint32_t i = 0; i < 36; ++i) {
    const float x = -2200 + 4800 * Hash01(i, 61), z = -2000 + 4800 * Hash01(i, 62);
    const float s = 1.2f + 1.6f * Hash01(i, 63);
    Json n = b.Decor("Cloud" + std::to_string(i + 1), meshes[i % 3], {x, 240 + 130 * Hash01(i, 64), z},
                     360 * Hash01(i, 65), {s, s * 0.8f, s});
    n["components"][0]["emission"] = 0.8;
    n["components"][0]["castShadows"] = false;
    nodes.push_back(n);
  }
  return Group("Clouds", nodes, "Low-poly clouds high above the island.");
}

// The road surface: one mesh per stretch of about 200 m (so stretches out of view are culled), asphalt with
// a dashed centre line on the country roads and pavements along the town's streets; none over the bridges.
render::Model RoadModel(const GroundSampler& g) {
  const glm::vec4 asphalt{0.3f, 0.31f, 0.33f, 1}, line{0.92f, 0.9f, 0.8f, 1}, pavement{0.72f, 0.71f, 0.68f, 1};
  const std::vector<BridgeSpan> bridges = Bridges();
  render::Model model;
  model.nodes.push_back({"Roads", -1, glm::vec3(0), glm::quat(1, 0, 0, 0), glm::vec3(1), -1});
  int stretch = 0;
  for (const Path& road : Roads()) {
    const bool street = road.name == "Street" || road.name == "HarbourStreet" || road.name == "Quay";
    std::vector<glm::vec2> samples;
    for (size_t i = 0; i + 1 < road.points.size(); ++i) {
      const glm::vec2 a = road.points[i], e = road.points[i + 1];
      const int steps = std::max(1, int(glm::length(e - a) / 8));
      for (int s = 0; s < steps; ++s) samples.push_back(a + (e - a) * (float(s) / float(steps)));
    }
    samples.push_back(road.points.back());
    render::MeshBuilder mb;
    auto flush = [&] {
      if (mb.VertexCount() == 0) return;
      const std::string name = "Road" + std::to_string(++stretch);
      model.meshes.push_back(std::make_shared<render::Mesh>(name, std::move(mb.Vertices()), std::move(mb.Indices())));
      model.nodes.push_back({name, 0, glm::vec3(0), glm::quat(1, 0, 0, 0), glm::vec3(1), int(model.meshes.size() - 1)});
      mb = render::MeshBuilder();
    };
    float travelled = 0;
    for (size_t i = 0; i + 1 < samples.size(); ++i) {
      const glm::vec2 a = samples[i], e = samples[i + 1];
      const glm::vec2 dir = glm::normalize(e - a), right{dir.y, -dir.x};
      const float seg = glm::length(e - a);
      bool overWater = false;
      for (const BridgeSpan& s : bridges)
        if (glm::length((a + e) * 0.5f - s.at) < 50) overWater = true;
      if (!overWater) {
        auto at = [&](glm::vec2 p, float lift) { return glm::vec3(p.x, g.HeightAt(p.x, p.y) + lift, p.y); };
        // Pieces overlap a little so there are no slits at the bends.
        const glm::vec2 a0 = a - dir * 0.6f, e0 = e + dir * 0.6f;
        const float hw = road.width * 0.5f;
        mb.Quad(at(a0 - right * hw, 0.18f), at(e0 - right * hw, 0.18f), at(e0 + right * hw, 0.18f),
                at(a0 + right * hw, 0.18f), asphalt);
        if (street) {
          for (float s : {-1.0f, 1.0f}) {
            const glm::vec2 i0 = a0 + right * s * hw, i1 = e0 + right * s * hw;
            const glm::vec2 o0 = a0 + right * s * (hw + 2.2f), o1 = e0 + right * s * (hw + 2.2f);
            if (s > 0) mb.Quad(at(i0, 0.26f), at(i1, 0.26f), at(o1, 0.26f), at(o0, 0.26f), pavement);
            else mb.Quad(at(o0, 0.26f), at(o1, 0.26f), at(i1, 0.26f), at(i0, 0.26f), pavement);
          }
        } else {
          for (float d = std::fmod(12 - std::fmod(travelled, 12), 12); d + 4 <= seg; d += 12) {
            const glm::vec2 p0 = a + dir * d, p1 = a + dir * (d + 4);
            mb.Quad(at(p0 - right * 0.15f, 0.22f), at(p1 - right * 0.15f, 0.22f), at(p1 + right * 0.15f, 0.22f),
                    at(p0 + right * 0.15f, 0.22f), line);
          }
        }
      }
      travelled += seg;
      if ((i + 1) % 25 == 0) flush();
    }
    flush();
  }
  return model;
}

}  // namespace

GroundSampler::GroundSampler(const HeightFieldSettings& field, const std::vector<float>& storedHeights)
    : field_(field), heights_(storedHeights) {}

float GroundSampler::HeightAt(float x, float z) const {
  const int n = field_.samples;
  const float fx = std::clamp((x - field_.cornerX) / field_.spacing, 0.0f, float(n - 1));
  const float fz = std::clamp((z - field_.cornerZ) / field_.spacing, 0.0f, float(n - 1));
  const int ix = std::min(int(fx), n - 2), iz = std::min(int(fz), n - 2);
  const float u = fx - float(ix), v = fz - float(iz);
  auto s = [&](int c, int r) { return heights_[size_t(r) * size_t(n) + size_t(c)]; };
  const float h00 = s(ix, iz), h10 = s(ix + 1, iz), h01 = s(ix, iz + 1), h11 = s(ix + 1, iz + 1);
  // Split along the (0,0)-(1,1) diagonal, as the renderer draws and the collider builds its triangles.
  const float h = u >= v ? h00 + (h10 - h00) * u + (h11 - h10) * v : h00 + (h11 - h01) * u + (h01 - h00) * v;
  return h + field_.baseHeight;
}

float GroundSampler::LowestUnder(float x, float z, float hx, float hz, float yaw) const {
  const float c = std::cos(glm::radians(yaw)), s = std::sin(glm::radians(yaw));
  float lowest = HeightAt(x, z);
  for (float a : {-1.0f, 0.0f, 1.0f})
    for (float e : {-1.0f, 0.0f, 1.0f}) {
      const float lx = a * hx, lz = e * hz;
      lowest = std::min(lowest, HeightAt(x + lx * c + lz * s, z - lx * s + lz * c));
    }
  return lowest;
}

bool WritePlaces(const std::filesystem::path& content, const GroundSampler& ground, std::string* error) {
  Builder b(ground);
  Json root = {{"name", "Places"}};
  Json roads = {{"name", "Roads"}, {"comment", "The road surface, draped on the ground (models/roads.glb)."},
                {"components", Json::array({{{"type", "MeshRenderer"}, {"mesh", "roads.glb"}, {"castShadows", false}}})}};
  root["children"] = Json::array({roads, Base(b), Town(b), Harbour(b), Airfield(b), Farms(b), BridgesAndPower(b),
                                  Rocks(b, ground), Clouds(b)});
  Json file = {{"comment", "Generated by skyhook-terrain from the island's plan (tools/terrain): do not edit by hand; "
                           "change the plan and run the tool on the content folder."},
               {"root", root}};
  const std::filesystem::path places = content / "templates" / "world" / "Places.json";
  std::error_code ec;
  std::filesystem::create_directories(places.parent_path(), ec);
  std::ofstream out(places);
  out << file.dump(1) << "\n";
  if (!out) {
    if (error) *error = "cannot write " + places.string();
    return false;
  }
  std::filesystem::create_directories(content / "models", ec);
  return render::SaveModel(content / "models" / "roads.glb", RoadModel(ground), error);
}

}  // namespace sky::terrain
