/*
 * Builds two repeatable scenes as draw lists: a small valley and a larger outdoor one, with
 * generated hills, trees, props and particles. LoadModels has to run first, because the builders
 * look models up by name. Terrain, particles and the grey effect belong to SceneAssets while the
 * list holds plain pointers to them, so the assets must outlive the list. Placement comes from
 * hashes and fixed seeds, so the same build gives the same scene.
 */
#include "RenderScenes.h"

#include "platform/render/Renderer.h"
#include "platform/render/ValueNoise.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace sky::render::testing {
namespace {

// The product applies right to left: scale, then the turn about Y, then the move, so the position
// is neither scaled nor turned.
glm::mat4 Pose(glm::vec3 position, float yawDegrees, float scale = 1) {
  return glm::translate(glm::mat4(1.0f), position) *
         glm::rotate(glm::mat4(1.0f), glm::radians(yawDegrees), glm::vec3(0, 1, 0)) *
         glm::scale(glm::mat4(1.0f), glm::vec3(scale));
}

// Needs the terrain created and the models loaded: at(0) throws if a model has no mesh. The order
// fixes the indices, pine 0 and round 1, which the builders pick with i % 2.
void AddTreePrototypes(SceneAssets& a) {
  Material leaves;
  leaves.shading = Shading::VertexColoured;
  for (const char* name : {"tree_pine", "tree_round"}) {
    TreePrototype p;
    p.mesh = a.models[name].meshes.at(0);
    p.lowMesh = a.models[std::string(name) + "_low"].meshes.at(0);
    p.material = leaves;
    a.terrain->treePrototypes.push_back(p);
  }
}

// The target must differ from the position, since a zero vector gives no direction to look along.
void SetCamera(DrawList& list, glm::vec3 position, glm::vec3 target, float fov = 55) {
  list.camera.position = position;
  list.camera.rotation = LookRotation(target - position);
  list.camera.fieldOfView = fov;
  list.camera.farPlane = 1200;
}

}  // namespace

// Heights are fractions from 0 to 1, stored row by row along z. The resolution must be at least 2,
// because resolution - 1 is a divisor.
std::vector<float> MakeHills(int resolution, std::uint32_t seed) {
  std::vector<float> h(size_t(resolution) * resolution);
  for (int z = 0; z < resolution; ++z)
    for (int x = 0; x < resolution; ++x) {
      const float u = float(x) / float(resolution - 1), v = float(z) / float(resolution - 1);
      float sum = 0, amplitude = 0.55f, frequency = 3;
      for (int octave = 0; octave < 5; ++octave) {
        // Each octave gets its own seed, so the layers don't repeat one pattern. The five weights
        // add up to about 0.98.
        sum += ValueNoise(u * frequency, v * frequency, seed + std::uint32_t(octave)) * amplitude;
        amplitude *= 0.45f;
        frequency *= 2.1f;
      }
      // A flat valley floor through the middle, where the pads and the town stand.
      const float valley = std::clamp(std::abs(v - 0.5f) * 3.2f, 0.0f, 1.0f);
      // Squaring eases the slope out of the floor. At v = 0.5 the height is 0.04; at v = 0.6
      // valley is 0.32, so about a tenth of the hills shows; from 0.3125 off the middle they stand
      // in full.
      h[size_t(z) * resolution + x] = std::clamp(0.04f + (sum - 0.25f) * valley * valley, 0.0f, 1.0f);
    }
  return h;
}

// Stops at the first model that fails, leaving those already loaded in the assets. Models are
// keyed by file name without the extension.
bool LoadModels(const std::filesystem::path& content, SceneAssets& assets, std::string* error) {
  for (const char* name : {"helicopter", "tree_pine", "tree_pine_low", "tree_round", "tree_round_low", "rock",
                           "landing_pad", "flag", "ring", "balloon", "civilian", "cargo_crate", "house", "tower",
                           "hangar"}) {
    Model m;
    if (!LoadModel(content / "models" / (std::string(name) + ".glb"), m, error)) return false;
    assets.models[name] = std::move(m);
  }
  return true;
}

// Makes one draw with one instance for each node that has a mesh, placed by the node's pose in the
// model and then by world. A negative mesh index marks a node without one.
void AddModel(DrawList& list, const Model& model, const glm::mat4& world, const Material& material) {
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    if (model.nodes[i].mesh < 0) continue;
    MeshDraw d;
    d.lods.push_back({model.meshes[size_t(model.nodes[i].mesh)]});
    d.material = material;
    d.instances.push_back({world * model.NodeToModel(int(i))});
    list.meshes.push_back(std::move(d));
  }
}

void BuildGoldenScene(GoldenScene scene, SceneAssets& a, DrawList& list) {
  // Emptied before anything else, so no pointer to an old simulation is left in the list when
  // a.particles is cleared below.
  list = DrawList{};
  // Built on the first call and kept, so later calls don't add the trees again.
  if (!a.terrain) {
    a.terrain = Terrain::Create(129, 129, glm::vec3(256, 60, 256), MakeHills(129, 7), nullptr);
    AddTreePrototypes(a);
    for (int i = 0; i < 160; ++i) {
      TreeInstance t;
      const float u = Hash01(std::uint32_t(i), 1, 3), v = Hash01(std::uint32_t(i), 2, 3);
      t.position = glm::vec3(u, 0, 0.15f + v * 0.7f);
      // Drops trees within about 20 units of the middle line (0.08 * 256). Hashes depend on i
      // alone, so a skipped tree doesn't shift the others.
      if (std::abs(t.position.z - 0.5f) < 0.08f) continue;  // keep the valley road clear
      // Tree positions are fractions of the terrain's size while HeightAt works in world units, so
      // 60 must match the height given to Create.
      t.position.y = a.terrain->HeightAt(u * 256, t.position.z * 256) / 60.0f;
      t.prototype = i % 2;
      t.heightScale = t.widthScale = 0.8f + Hash01(std::uint32_t(i), 3, 3) * 0.6f;
      t.rotation = Hash01(std::uint32_t(i), 4, 3) * 360;
      a.terrain->trees.push_back(t);
    }
  }
  const glm::vec3 origin(-128, 0, -128);
  list.terrains.push_back({a.terrain.get(), origin});
  // The terrain is centred on the world's origin, so world x = 0 is 128 in its own coordinates.
  auto ground = [&](float x, float z) { return a.terrain->HeightAt(x + 128, z + 128) + origin.y; };

  AddModel(list, a.models["landing_pad"], Pose({0, ground(0, 0), 0}, 0));
  AddModel(list, a.models["helicopter"], Pose({0, ground(0, 0) + 6, 4}, 35));
  AddModel(list, a.models["cargo_crate"], Pose({9, ground(9, -2), -2}, 20));
  AddModel(list, a.models["house"], Pose({-22, ground(-22, 6), 6}, 10));
  AddModel(list, a.models["flag"], Pose({12, ground(12, 10), 10}, 0));
  AddModel(list, a.models["ring"], Pose({-6, ground(-6, 30) + 12, 30}, 60));
  AddModel(list, a.models["balloon"], Pose({26, ground(26, 40) + 10, 40}, 0));
  AddModel(list, a.models["civilian"], Pose({5, ground(5, -6), -6}, 200));
  // The rescue line from the helicopter's belly down to the crate.
  list.lines.push_back({{0.4f, ground(0, 0) + 6.2f, 4.2f}, {9, ground(9, -2) + 1.5f, -2}, 0.08f, {0.2f, 0.2f, 0.22f, 1}});

  if (scene == GoldenScene::Particles) {
    a.particles.clear();
    auto add = [&](ParticlePreset preset, glm::vec3 at, std::uint64_t seed) {
      auto p = std::make_unique<ParticleSimulation>(ParticleSimulation::Preset(preset), seed);
      p->SetEmitterPose(at, glm::quat(1, 0, 0, 0));
      if (preset == ParticlePreset::Confetti) p->Emit(150);
      // Runs 1.5 s ahead so the picture shows particles in flight. The confetti burst comes before
      // this and ages with it.
      for (int f = 0; f < 90; ++f) p->Step(1.0f / 60.0f);
      // The pointer is taken before the move empties p. It stays valid as a.particles grows, since
      // only the owning pointers are moved.
      list.particles.push_back(p.get());
      a.particles.push_back(std::move(p));
    };
    add(ParticlePreset::Smoke, {-14, ground(-14, 12) + 0.5f, 12}, 1);
    add(ParticlePreset::Fire, {-14, ground(-14, 12) + 0.3f, 12}, 2);
    add(ParticlePreset::WaterSpray, {0.3f, ground(0, 0) + 5.5f, 4}, 3);
    add(ParticlePreset::Sparks, {9, ground(9, -2) + 1.6f, -2}, 4);
    add(ParticlePreset::Confetti, {6, ground(6, 8) + 1, 8}, 5);
  }
  if (scene == GoldenScene::GreyValley) {
    if (!a.grey) a.grey = std::make_unique<GreyscaleEffect>();
    a.grey->amount = 1;
    list.effects.push_back(a.grey.get());
  }
  SetCamera(list, {-13, ground(0, 0) + 10, -17}, {2, ground(0, 0) + 3.5f, 4});
}

void BuildOutdoorScene(SceneAssets& a, DrawList& list, int trees) {
  list = DrawList{};
  const float size = 1024;
  // Also replaces a terrain of another resolution. The tree count takes effect only when the
  // terrain is built; later calls reuse the trees and the particles as they are.
  if (!a.terrain || a.terrain->ResolutionX() != 513) {
    a.terrain = Terrain::Create(513, 513, glm::vec3(size, 120, size), MakeHills(513, 11), nullptr);
    AddTreePrototypes(a);
    for (int i = 0; i < trees; ++i) {
      TreeInstance t;
      t.position = glm::vec3(Hash01(std::uint32_t(i), 5, 9), 0, Hash01(std::uint32_t(i), 6, 9));
      t.position.y = a.terrain->HeightAt(t.position.x * size, t.position.z * size) / 120.0f;
      t.prototype = i % 2;
      t.heightScale = t.widthScale = 0.8f + Hash01(std::uint32_t(i), 7, 9) * 0.6f;
      t.rotation = Hash01(std::uint32_t(i), 8, 9) * 360;
      a.terrain->trees.push_back(t);
    }
    a.particles.clear();
    for (int i = 0; i < 4; ++i) {
      auto p = std::make_unique<ParticleSimulation>(
          ParticleSimulation::Preset(i % 2 ? ParticlePreset::Fire : ParticlePreset::Smoke), std::uint64_t(i + 1));
      const glm::vec3 at(-40.0f + 25.0f * float(i), 0, 60);
      p->SetEmitterPose({at.x, a.terrain->HeightAt(at.x + size / 2, at.z + size / 2), at.z}, glm::quat(1, 0, 0, 0));
      for (int f = 0; f < 240; ++f) p->Step(1.0f / 60.0f);
      a.particles.push_back(std::move(p));
    }
  }
  const glm::vec3 origin(-size / 2, 0, -size / 2);
  list.terrains.push_back({a.terrain.get(), origin});
  auto ground = [&](float x, float z) { return a.terrain->HeightAt(x + size / 2, z + size / 2); };
  // 50 meshes: the player's helicopter, pads, buildings, crates, rocks, flags and rings along the valley.
  AddModel(list, a.models["helicopter"], Pose({0, ground(0, 0) + 12, 0}, 20));
  const char* props[] = {"landing_pad", "house", "tower", "hangar", "cargo_crate", "rock", "flag", "ring", "balloon",
                         "civilian"};
  for (int i = 0; i < 47; ++i) {
    // Rows of 12, 26 apart in x and 30 in z: i = 13 is column 1 of row 1, at x = -124, z = 70.
    const float x = -150.0f + float(i % 12) * 26.0f, z = 40.0f + float(i / 12) * 30.0f;
    const std::string name = props[i % 10];
    const float lift = name == "ring" ? 14.0f : name == "balloon" ? 20.0f : 0.0f;
    AddModel(list, a.models[name], Pose({x, ground(x, z) + lift, z}, float(i * 37 % 360)));
  }
  for (auto& p : a.particles) list.particles.push_back(p.get());
  SetCamera(list, {0, ground(0, -30) + 30, -30}, {0, ground(0, 120) + 5, 120}, 60);
}

}  // namespace sky::render::testing
