// The quality level from device memory and the terrain detail table, on the headless engine.
#include <gtest/gtest.h>

#include "effects/RegisterEffectTypes.h"
#include "effects/TerrainQualitySettings.h"
#include "effects/TextureQualityAdjuster.h"
#include "platform/base/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/TerrainRenderer.h"
#include "support/Sim.h"

namespace sky {
namespace {

// Checks how the quality level is picked from memory and how a level turns into terrain settings,
// first through the static functions alone and then through components in a running engine. The
// engine tests share one pattern: start a log capture, build a Sim with the types registered here,
// set the level on the RenderSystem, load a small JSON scene, run frames, then read the state and
// the log. The level must be set before the frames run, since the components work from the level
// in force.
void Types(TypeRegistry& r) {
  RegisterRenderTypes(r);
  RegisterEffectTypes(r);
}

// Below 3072 MB the result depends on the number of levels alone and the division drops the
// fraction: 4 levels give (4 - 1) / 2 = 1, and a single level gives 0.
TEST(QualityTest, MemoryUnderThreeGigabytesDropsToTheMiddleLevel) {
  const struct {
    std::int64_t memoryMB;
    int levels, current, expected;
  } cases[] = {
      {3072, 6, 5, 5},  // exactly 3 GB keeps the level
      {3071, 6, 5, 2},  // one megabyte less: (6 - 1) / 2
      {1024, 6, 0, 2},  // even a lower level in force is set to the middle one
      {8192, 6, 3, 3},
      {2048, 4, 3, 1},
      {0, 1, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TextureQualityAdjuster::LevelForMemory(c.memoryMB, c.levels, c.current), c.expected)
        << c.memoryMB << " MB, " << c.levels << " levels";
}

TEST(QualityTest, AdjusterLogsTheMemoryAndItsChoice) {
  LogCapture log;
  Sim sim(Types);
  // Starting at 5 keeps the two outcomes apart: 2 after a drop, 5 if left alone.
  sim.engine().System<RenderSystem>().SetQualityLevel(5);
  sim.LoadJson(R"({"nodes": [{"name": "Q", "components": [{"type": "TextureQualityAdjuster"}]}]})");
  sim.Frames(1);
  const std::int64_t memory = TextureQualityAdjuster::SystemMemoryMB();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "System Memory: " + std::to_string(memory) + " MB"));
  // The real memory of the machine running the test decides the branch, so the expected text and
  // level are derived from it.
  const bool low = memory < 3072;
  EXPECT_TRUE(log.Contains(LogLevel::Info, low ? "--------------------- Low Quality" : "--------------------- High Quality"));
  EXPECT_EQ(sim.engine().System<RenderSystem>().QualityLevel(), low ? 2 : 5);
}

TEST(QualityTest, TerrainTableRows) {
  const struct {
    int level;
    float treeDistance, billboard, fade;
    int fullTrees;
    float detail, pixelError;
    int maxLod;
    float basemap;
  } rows[] = {
      {0, 250, 30, 5, 5, 30, 20, 1, 100},     {1, 500, 50, 10, 10, 40, 10, 1, 250},
      {2, 650, 75, 25, 20, 60, 8, 0, 500},    {3, 800, 100, 40, 30, 75, 5, 0, 800},
      {4, 1000, 150, 50, 50, 100, 5, 0, 1000}, {5, 2000, 250, 50, 100, 200, 5, 0, 1000},
  };
  for (const auto& r : rows) {
    const auto s = TerrainQualitySettings::ForLevel(r.level);
    // Stops the test before an empty result is dereferenced below.
    ASSERT_TRUE(s) << r.level;
    EXPECT_EQ(s->treeDistance, r.treeDistance) << r.level;
    EXPECT_EQ(s->treeBillboardDistance, r.billboard) << r.level;
    EXPECT_EQ(s->treeCrossFadeLength, r.fade) << r.level;
    EXPECT_EQ(s->treeMaximumFullLODCount, r.fullTrees) << r.level;
    EXPECT_EQ(s->detailObjectDistance, r.detail) << r.level;
    EXPECT_EQ(s->heightmapPixelError, r.pixelError) << r.level;
    EXPECT_EQ(s->heightmapMaximumLOD, r.maxLod) << r.level;
    EXPECT_EQ(s->basemapDistance, r.basemap) << r.level;
  }
  // Levels just outside 0 to 5 give an empty result and are not clamped to the nearest row.
  EXPECT_FALSE(TerrainQualitySettings::ForLevel(-1));
  EXPECT_FALSE(TerrainQualitySettings::ForLevel(6));
}

TEST(QualityTest, TerrainFollowsTheLevelInForceAndASceneWithoutTerrainIsLeftAlone) {
  LogCapture log;
  Sim sim(Types);
  // Level 3 selects the table row with tree distance 800, basemap 800 and 30 full trees, expected
  // below.
  sim.engine().System<RenderSystem>().SetQualityLevel(3);
  sim.LoadJson(R"({"nodes": [
    {"name": "Ground", "components": [{"type": "TerrainRenderer", "generatedResolution": 33}]},
    {"name": "Q", "components": [{"type": "TerrainQualitySettings"}]}]})");
  sim.Frames(2);
  auto* terrain = sim.Get<TerrainRenderer>("Ground");
  ASSERT_NE(terrain, nullptr);
  EXPECT_EQ(terrain->treeDistance, 800);
  EXPECT_EQ(terrain->basemapDistance, 800);
  EXPECT_EQ(terrain->treeMaximumFullLODCount, 30);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "updating terrain quality"));

  Sim bare(Types);
  bare.LoadJson(R"({"nodes": [{"name": "Q", "components": [{"type": "TerrainQualitySettings"}]}]})");
  bare.Frames(2);  // no terrain: nothing to set, nothing fails
  // The capture spans both engines, so an error from the terrain scene would fail here too.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace sky
