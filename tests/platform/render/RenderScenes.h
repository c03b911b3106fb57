// Fixed scenes for the renderer's golden pictures and its benchmark, built from the game's models: a small
// valley (terrain, helicopter, pad, trees, rope line, smoke and fire) and the outdoor benchmark world.
#pragma once

#include "platform/render/DrawList.h"
#include "platform/render/ModelFile.h"
#include "platform/render/ParticleSimulation.h"
#include "platform/render/PostEffects.h"
#include "platform/render/Terrain.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sky::render::testing {

// Everything a scene's draw list points at.
struct SceneAssets {
  std::map<std::string, Model> models;  // by file name without ".glb"
  std::unique_ptr<Terrain> terrain;
  std::vector<std::unique_ptr<ParticleSimulation>> particles;
  std::unique_ptr<GreyscaleEffect> grey;
};

// Hills from a few octaves of hashed value noise, 0..1, deterministic for a seed.
std::vector<float> MakeHills(int resolution, std::uint32_t seed);

// Loads the models from the content folder; false with the reason in `error`.
bool LoadModels(const std::filesystem::path& contentFolder, SceneAssets& assets, std::string* error);

// Appends every node of a model, posed by `world`, as mesh draws.
void AddModel(DrawList& list, const Model& model, const glm::mat4& world, const Material& material = {});

enum class GoldenScene { Valley, Particles, GreyValley };
void BuildGoldenScene(GoldenScene scene, SceneAssets& assets, DrawList& list);

// The benchmark's outdoor world: 513 × 513 height field, `trees` instanced trees, 50 meshes, particles.
void BuildOutdoorScene(SceneAssets& assets, DrawList& list, int trees = 2000);

}  // namespace sky::render::testing
