// Trees placed by a terrain's spawn map: a black pixel never gets a tree, each species grows only in its height
// band, and bad content is reported instead of placing trees anyway. Runs on a small content folder made here.
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/TerrainRenderer.h"
#include "support/Sim.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

// A content folder with the game's tree models and a 65 x 65 spawn map, white where `white(u, v)` holds.
struct TreeContent {
  fs::path dir = fs::temp_directory_path() /
                 ("skyhook-trees-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  template <class F>
  explicit TreeContent(F white) {
    fs::remove_all(dir);
    fs::create_directories(dir / "terrain");
    fs::create_directories(dir / "models");
    for (const char* m : {"tree_oak.glb", "tree_oak_low.glb", "tree_pine.glb", "tree_pine_low.glb"})
      fs::copy_file(fs::path(SKYHOOK_CONTENT_DIR) / "models" / m, dir / "models" / m);
    render::Image map(65, 65);
    for (int y = 0; y < 65; ++y)
      for (int x = 0; x < 65; ++x) {
        std::uint8_t* p = map.Pixel(x, y);
        // Top row = the far (+Z) edge, as the terrain's maps.
        p[0] = p[1] = p[2] = white(float(x) / 64, 1 - float(y) / 64) ? 255 : 0;
        p[3] = 255;
      }
    EXPECT_TRUE(map.SavePng(dir / "terrain" / "trees.png", nullptr));
  }
  ~TreeContent() { fs::remove_all(dir); }

  // A generated hill terrain 512 m square, 60 m high, with the spawn map and the given bands.
  std::string Scene(const std::string& bands, int trees = 400) const {
    return R"({"nodes": [{"name": "Terrain", "components": [{"type": "TerrainRenderer", "size": [512, 60, 512],
      "treePrototypes": ["tree_oak.glb", "tree_pine.glb"], "treeSpawnMap": "trees.png", "scatterTrees": )" +
           std::to_string(trees) + R"(, "treeHeightBands": )" + bands + "}]}]}";
  }
};

TEST(TreeSpawnMap, TreesGrowOnlyOnItsBrightPixels) {
  struct Case {
    const char* what;
    bool (*white)(float u, float v);
    bool anyTrees;
  } cases[] = {
      {"all black", [](float, float) { return false; }, false},
      {"west half white", [](float u, float) { return u < 0.5f; }, true},
      {"south-east quarter white", [](float u, float v) { return u > 0.5f && v < 0.5f; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TreeContent content(c.white);
    Sim sim(RegisterRenderTypes, content.dir);
    sim.LoadJson(content.Scene("[]"));
    const auto& trees = sim.Get<TerrainRenderer>("Terrain")->TreeInstances();
    EXPECT_EQ(!trees.empty(), c.anyTrees);
    for (const render::TreeInstance& t : trees)
      // A tree's pixel is the nearest one to it; half a pixel's slack at the edge of the white part.
      ASSERT_TRUE(c.white(t.position.x + (t.position.x < 0.5f ? -0.008f : 0.008f),
                          t.position.z + (t.position.z < 0.5f ? -0.008f : 0.008f)))
          << "a tree on a black pixel at " << t.position.x << ", " << t.position.z;
  }
}

TEST(TreeSpawnMap, EachSpeciesGrowsInItsHeightBand) {
  TreeContent content([](float, float) { return true; });
  Sim sim(RegisterRenderTypes, content.dir);
  sim.LoadJson(content.Scene("[[0, 12], [12, 60]]", 800));
  TerrainRenderer* t = sim.Get<TerrainRenderer>("Terrain");
  int perSpecies[2] = {0, 0};
  for (const render::TreeInstance& tree : t->TreeInstances()) {
    const float height = tree.position.y * t->size.y;
    if (tree.prototype == 0) EXPECT_LE(height, 12.001f);
    else EXPECT_GE(height, 11.999f);
    ++perSpecies[tree.prototype];
  }
  EXPECT_GT(perSpecies[0], 0);
  EXPECT_GT(perSpecies[1], 0);
}

TEST(TreeSpawnMap, BadMapsAndBandsAreReportedAndPlantNothing) {
  TreeContent content([](float, float) { return true; });
  struct Case {
    const char* what;
    std::string scene;
    const char* message;
  } cases[] = {
      {"bands for one of two prototypes", content.Scene("[[0, 60]]"), "treeHeightBands has 1 bands for 2"},
      {"missing map", R"({"nodes": [{"name": "Terrain", "components": [{"type": "TerrainRenderer",
         "treeSpawnMap": "nowhere.png", "scatterTrees": 10}]}]})", "nowhere.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sim sim(RegisterRenderTypes, content.dir);
    LogCapture log;
    sim.LoadJson(c.scene);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Terrain: TerrainRenderer.treeSpawnMap"));
    EXPECT_TRUE(sim.Get<TerrainRenderer>("Terrain")->TreeInstances().empty());
  }
}

}  // namespace
}  // namespace sky::test
