// Every file under content/ loads without an error through what the game reads it with: scenes, templates, data
// assets, models, pictures, height fields, sounds. Walks the folder, so a new file is checked the day it lands;
// a file of a kind nobody reads is reported too.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "ads/MedaitionSetting.h"
#include <nlohmann/json.hpp>

#include "app/RegisterAllTypes.h"
#include "core/BaseScene.h"
#include "core/RuntimeResources.h"
#include "core/Statics.h"
#include "core/save/GameDataJson.h"
#include "platform/anim/AnimatorGraph.h"
#include "platform/audio/AudioClip.h"
#include "platform/base/Log.h"
#include "platform/content/Assets.h"
#include "platform/content/ContentLoader.h"
#include "platform/render/Image.h"
#include "platform/render/ModelFile.h"
#include "support/Sim.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;
const fs::path kContent = SKYHOOK_CONTENT_DIR;

std::string Text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every model, height map and content file a scene or template names exists.
std::string FilesNamedIn(const fs::path& file) {
  const nlohmann::json doc = nlohmann::json::parse(Text(file), nullptr, false);
  std::string missing;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
    if (j.is_array()) for (const auto& e : j) walk(e);
    if (!j.is_object()) return;
    for (const auto& [key, value] : j.items()) {
      auto need = [&](const fs::path& p) {
        if (!fs::exists(p)) missing += " " + key + " " + fs::relative(p, kContent).string();
      };
      auto model = [&](const std::string& name) { need(kContent / "models" / name.substr(0, name.find('#'))); };
      if ((key == "mesh" || key == "lowMesh") && value.is_string() && !value.get<std::string>().empty()) model(value);
      if (key == "treePrototypes" && value.is_array())
        for (const auto& t : value) model(t.get<std::string>());
      if ((key == "heightmap" || key == "splatmap" || key == "treeSpawnMap") && value.is_string() &&
          !value.get<std::string>().empty())
        need(kContent / "terrain" / value.get<std::string>());
      if (key == "heightsFile" && value.is_string() && !value.get<std::string>().empty()) need(kContent / value.get<std::string>());
      walk(value);
    }
  };
  walk(doc);
  return missing.empty() ? "" : "names missing files:" + missing;
}

// Loads one file the way the game does; returns what went wrong, or "" when it loaded cleanly.
std::string Check(const fs::path& file) {
  const fs::path rel = fs::relative(file, kContent);
  const std::string top = rel.begin()->string(), ext = file.extension().string();
  std::string error;
  try {
    if (ext == ".md") return "";
    // Scenes and templates are built and woken, so a missing model, sound or reference shows up as an error line;
    // the game's scenes load over the base scene, as they do in the game.
    auto built = [&](const std::string& json, const std::string& name, bool overBase) -> std::string {
      Sim sim(RegisterAllTypes);
      if (overBase) BaseScene::Load(sim.engine());
      LogCapture log;
      sim.engine().LoadSceneJson(json, name, LoadMode::Additive, rel.string());
      sim.Frames(2);
      for (const LogLine& line : log.Lines())
        if (line.level == LogLevel::Error) return "logged an error: " + line.text;
      return FilesNamedIn(file);
    };
    if (top == "scenes" && ext == ".json")
      return built(content::ReadFile(file, rel.string()), file.stem().string(), file.stem() != BaseScene::kName);
    if (top == "scenes" && ext == ".heights") return fs::file_size(file) % 4 ? "not a float32 array" : "";
    if (top == "templates" && ext == ".json") {
      // Built, not woken: most templates are parts of a level and want its other pieces when they wake.
      Sim sim(RegisterAllTypes);
      fs::path name = fs::relative(file, kContent / "templates");
      name.replace_extension();
      sim.engine().GetTemplate(name.generic_string());
      return FilesNamedIn(file);
    }
    if (top == "ui" && ext == ".json") {
      Sim sim(RegisterAllTypes);
      sim.engine().LoadSceneJson(content::ReadFile(file, rel.string()), file.stem().string(), LoadMode::Single,
                                 rel.string());
      return "";
    }
    if (top == "assets" && ext == ".json") {
      // Each data asset by the type that reads it.
      static const std::map<std::string, std::function<std::string(const fs::path&)>> readers = {
          {"DefaultGameData", [](const fs::path& p) { return GameDataFromJson(Text(p)).error; }},
          {"RuntimeResources", [](const fs::path&) { Sim sim(RegisterAllTypes); Assets::Load<RuntimeResources>("RuntimeResources"); return std::string(); }},
          {"Statics", [](const fs::path&) { Sim sim(RegisterAllTypes); Assets::Load<Statics>("Statics"); return std::string(); }},
          {"MedaitionSetting", [](const fs::path&) { Sim sim(RegisterAllTypes); Assets::Load<MedaitionSetting>("MedaitionSetting"); return std::string(); }},
          {"CivilianAnimator", [](const fs::path&) { Sim sim(RegisterAllTypes); return Assets::Load<AnimatorGraph>("CivilianAnimator").Validate(); }},
      };
      auto it = readers.find(file.stem().string());
      if (it == readers.end()) return "a data asset this test does not know: add its type to the readers";
      return it->second(file);
    }
    if (ext == ".glb") {
      render::Model model;
      if (!render::LoadModel(file, model, &error)) return error;
      return model.meshes.empty() ? "no meshes" : "";
    }
    if (ext == ".png") {
      render::Image image;
      return render::Image::LoadPng(file, image, &error) ? "" : error;
    }
    if (top == "terrain" && ext == ".heights") {
      // Beside its height map, with a float per pixel.
      fs::path png = file;
      png.replace_extension(".png");
      render::Image image;
      if (!render::Image::LoadPng(png, image, &error)) return "no height map beside it: " + error;
      const auto expected = std::uintmax_t(image.Width()) * std::uintmax_t(image.Height()) * 4;
      return fs::file_size(file) == expected ? "" : "size does not match " + png.filename().string();
    }
    if (ext == ".ogg" || ext == ".wav") {
      AudioClipResult r = AudioClip::Load(file);
      return r ? "" : r.error;
    }
    if (top == "shaders" && ext == ".glsl") return Text(file).empty() ? "empty" : "";  // compiled by the renderer tests
    if (top == "sprites" && ext == ".json") return nlohmann::json::parse(Text(file), nullptr, false).is_discarded() ? "not JSON" : "";
  } catch (const std::exception& e) {
    return e.what();
  }
  return "a content file of a kind nothing reads";
}

TEST(ContentFiles, EveryFileUnderContentLoadsWithoutError) {
  int checked = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kContent)) {
    if (!entry.is_regular_file()) continue;
    ++checked;
    const std::string problem = Check(entry.path());
    EXPECT_EQ(problem, "") << fs::relative(entry.path(), kContent).string();
  }
  EXPECT_GT(checked, 100);  // the walk found the content folder
}

}  // namespace
}  // namespace sky::test
