// glTF binary models: what the mesh tool writes is what the game reads, in the game's axes and winding.
#include "platform/render/ModelFile.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <filesystem>
#include <fstream>

namespace sky::render {
namespace {

const std::filesystem::path kModels = std::filesystem::path(SKYHOOK_CONTENT_DIR) / "models";

Model TwoNodeModel() {
  MeshBuilder b;
  b.Box({0, 0.5f, 2}, {1, 1, 1}, {0.9f, 0.2f, 0.1f, 1});
  Model m;
  m.meshes.push_back(std::make_shared<Mesh>("Box", std::move(b.Vertices()), std::move(b.Indices())));
  m.nodes.push_back({"Root", -1, {1, 2, 3}, glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)), {1, 1, 1}, 0});
  m.nodes.push_back({"Child", 0, {0, 0, 4}, glm::quat(1, 0, 0, 0), {2, 2, 2}, 0});
  return m;
}

TEST(ModelFileTest, RoundTripKeepsNodesPosesColoursAndFacing) {
  const Model original = TwoNodeModel();
  const auto path = std::filesystem::temp_directory_path() / "skyhook_model_roundtrip.glb";
  std::string error;
  ASSERT_TRUE(SaveModel(path, original, &error)) << error;
  Model loaded;
  ASSERT_TRUE(LoadModel(path, loaded, &error)) << error;
  std::filesystem::remove(path);

  ASSERT_EQ(loaded.nodes.size(), 2u);
  EXPECT_EQ(loaded.nodes[1].name, "Child");
  EXPECT_EQ(loaded.nodes[1].parent, 0);
  // The pose of the child in model space survives the mirror to glTF's axes and back.
  const glm::vec3 expected = glm::vec3(original.NodeToModel(1) * glm::vec4(0, 0, 1, 1));
  const glm::vec3 actual = glm::vec3(loaded.NodeToModel(1) * glm::vec4(0, 0, 1, 1));
  EXPECT_NEAR(glm::distance(expected, actual), 0.0f, 1e-4f);

  const Mesh& mesh = *loaded.meshes.at(0);
  ASSERT_EQ(mesh.Vertices().size(), original.meshes[0]->Vertices().size());
  EXPECT_NEAR(mesh.LocalBounds().min.z, 1.5f, 1e-5f);  // +Z stays forward
  EXPECT_FLOAT_EQ(mesh.Vertices()[0].colour.g, 0.2f);
  // Every triangle still faces where its stored normal points (the renderer culls by this winding).
  const auto& v = mesh.Vertices();
  const auto& idx = mesh.Indices();
  for (size_t i = 0; i < idx.size(); i += 3) {
    const glm::vec3 n = glm::cross(v[idx[i + 1]].position - v[idx[i]].position,
                                   v[idx[i + 2]].position - v[idx[i]].position);
    EXPECT_GT(glm::dot(n, v[idx[i]].normal), 0.0f) << "triangle " << i / 3;
  }
}

TEST(ModelFileTest, HelicopterHasSeparateRotorsUnderTheBody) {
  Model heli;
  std::string error;
  ASSERT_TRUE(LoadModel(kModels / "helicopter.glb", heli, &error)) << error;
  const int body = heli.FindNode("Helicopter"), main = heli.FindNode("MainRotor"), tail = heli.FindNode("TailRotor");
  ASSERT_GE(body, 0);
  ASSERT_GE(main, 0);
  ASSERT_GE(tail, 0);
  EXPECT_EQ(heli.nodes[size_t(main)].parent, body);
  EXPECT_EQ(heli.nodes[size_t(tail)].parent, body);
  EXPECT_GT(heli.nodes[size_t(main)].translation.y, 2.0f);   // on top
  EXPECT_LT(heli.nodes[size_t(tail)].translation.z, -5.0f);  // at the back: the nose looks along +Z
}

TEST(ModelFileTest, EveryGameModelLoads) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kModels)) {
    if (entry.path().extension() != ".glb") continue;
    Model m;
    std::string error;
    EXPECT_TRUE(LoadModel(entry.path(), m, &error)) << error;
    EXPECT_FALSE(m.meshes.empty()) << entry.path().filename();
    ++count;
  }
  EXPECT_GE(count, 12);
}

TEST(ModelFileTest, BadFilesFailWithTheirPath) {
  const auto dir = std::filesystem::temp_directory_path();
  const struct {
    const char* name;
    const char* bytes;
  } cases[] = {
      {"skyhook_empty.glb", ""},                        // empty file
      {"skyhook_text.glb", "this is not a model"},      // wrong magic
      {"skyhook_truncated.glb", "glTF\x02\0\0\0\x40"},  // header cut short
  };
  for (const auto& c : cases) {
    const auto path = dir / c.name;
    std::ofstream(path, std::ios::binary) << c.bytes;
    Model m;
    std::string error;
    EXPECT_FALSE(LoadModel(path, m, &error)) << c.name;
    EXPECT_NE(error.find(c.name), std::string::npos) << error;
    std::filesystem::remove(path);
  }
  Model m;
  std::string error;
  EXPECT_FALSE(LoadModel(dir / "skyhook_missing.glb", m, &error));
}

}  // namespace
}  // namespace sky::render

namespace sky::render {
namespace {

// Inputs the fuzzer once broke the loader with (indices pointing past the file's tables): refused cleanly.
TEST(ModelFileTest, PastFuzzFindingsAreRefusedCleanly) {
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(SKYHOOK_TEST_DATA) / "fuzz/model")) {
    SCOPED_TRACE(e.path().filename().string());
    Model model;
    std::string error;
    EXPECT_FALSE(LoadModel(e.path(), model, &error));
    EXPECT_NE(error.find(e.path().filename().string()), std::string::npos) << error;
    ++files;
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace sky::render
