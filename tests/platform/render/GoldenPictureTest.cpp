// Golden pictures: fixed scenes drawn offscreen at 320x180 and compared with stored PNGs within a tolerance.
// Set SKYHOOK_UPDATE_GOLDENS=1 to rewrite the stored pictures after an intended change (then look at them).
#include "GlTestContext.h"
#include "RenderScenes.h"

#include "platform/render/Image.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace sky::render::testing {
namespace {

const std::filesystem::path kGoldens = std::filesystem::path(SKYHOOK_TEST_DATA) / "golden" / "render";
const std::filesystem::path kOutput = SKYHOOK_RENDER_OUTPUT_DIR;

struct GoldenCase {
  const char* name;
  GoldenScene scene;
  int quality;
};

class GoldenPictureTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenPictureTest, MatchesStoredPicture) {
  SKYHOOK_REQUIRE_GL();
  const GoldenCase& c = GetParam();
  std::vector<std::string> errors;
  Renderer renderer(std::filesystem::path(SKYHOOK_CONTENT_DIR) / "shaders",
                    [&](const std::string& e) { errors.push_back(e); });
  renderer.SetQuality(c.quality);
  SceneAssets assets;
  std::string error;
  ASSERT_TRUE(LoadModels(SKYHOOK_CONTENT_DIR, assets, &error)) << error;
  DrawList list;
  BuildGoldenScene(c.scene, assets, list);
  auto target = RenderTarget::Create(320, 180, RenderTarget::Kind::Colour);
  ASSERT_TRUE(target);
  renderer.Render(list, *target);
  EXPECT_TRUE(errors.empty()) << errors.front();
  const Image actual = target->ReadPixels();

  const std::filesystem::path golden = kGoldens / (std::string(c.name) + ".png");
  if (std::getenv("SKYHOOK_UPDATE_GOLDENS")) {
    ASSERT_TRUE(actual.SavePng(golden, &error)) << error;
    GTEST_SKIP() << "rewrote " << golden.filename();
  }
  Image expected;
  ASSERT_TRUE(Image::LoadPng(golden, expected, &error)) << error;
  const ImageComparison cmp = CompareImages(expected, actual, 24);
  ASSERT_TRUE(cmp.sameSize);
  // Rasterisers may differ on edge pixels; more than 1% of pixels off is a real change.
  if (cmp.differentFraction > 0.01) {
    actual.SavePng(kOutput / (std::string(c.name) + ".actual.png"), nullptr);
    cmp.diff.SavePng(kOutput / (std::string(c.name) + ".diff.png"), nullptr);
    ADD_FAILURE() << c.name << ": " << cmp.differentPixels << " pixels differ (max channel delta "
                  << cmp.maxChannelDelta << "); see " << (kOutput / (std::string(c.name) + ".diff.png"));
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, GoldenPictureTest,
                         ::testing::Values(
                             // terrain, meshes, trees, the rope line; shadows on
                             GoldenCase{"valley_medium", GoldenScene::Valley, 2},
                             // the same without shadows, at a lower resolution scale
                             GoldenCase{"valley_low", GoldenScene::Valley, 1},
                             // smoke, fire, spray, sparks and confetti
                             GoldenCase{"particles_medium", GoldenScene::Particles, 2},
                             // the failure sequence's grey picture
                             GoldenCase{"valley_grey", GoldenScene::GreyValley, 2}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sky::render::testing
